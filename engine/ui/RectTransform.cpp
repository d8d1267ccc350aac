/*
 * Lays out UI nodes from anchors, a pivot and a size delta. The anchor, pivot and size setters
 * store their value and walk the subtree, where each rect moves its node by as much as its anchor
 * reference point has moved since it was last applied. Sizes are not cached: a query climbs
 * through the parent rects, so only positions need the walk. Conversions between screen and local
 * space pass through a canvas world whose y axis runs against the screen's.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {
// Making and removing both raise it, so one rect made and another removed still shows as a change,
// which a count of live rects would hide.
std::uint64_t g_rectsMadeOrRemoved = 1;
}

RectTransform::RectTransform() {
    ++g_rectsMadeOrRemoved;
}

RectTransform::~RectTransform() {
    ++g_rectsMadeOrRemoved;
}

std::uint64_t RectTransform::layoutVersion() {
    return g_rectsMadeOrRemoved;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    m_anchorMin = v;
    Relayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    m_anchorMax = v;
    Relayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
    Relayout();
}

void RectTransform::SetPivot(Vector2 v) {
    m_pivot = v;
    Relayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    m_sizeDelta = v;
    Relayout();
}

Vector2 RectTransform::anchoredPosition() const {
    return node()->localPosition().xy() - m_appliedRef;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Brings m_appliedRef up to date first; a position written against a stale reference would be
    // shifted again by the next layout.
    ApplyLayout();
    Vector3 lp = node()->localPosition();
    node()->SetLocalPosition({m_appliedRef.x + p.x, m_appliedRef.y + p.y, lp.z});
}

RectTransform* RectTransform::parentRect() const {
    Node* p = node() ? node()->parent() : nullptr;
    return p ? p->GetBehaviour<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->size() : Vector2{};
    Vector2 span = m_anchorMax - m_anchorMin;
    return {span.x * parentSize.x + m_sizeDelta.x, span.y * parentSize.y + m_sizeDelta.y};
}

void RectTransform::SetSize(Vector2 s) {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->size() : Vector2{};
    Vector2 span = m_anchorMax - m_anchorMin;
    // Solves size() for the delta: with a span of 1 in a parent 300 wide, a width of 200 stores
    // 200 - 300 = -100.
    SetSizeDelta({s.x - span.x * parentSize.x, s.y - span.y * parentSize.y});
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    Vector2 min{-m_pivot.x * s.x, -m_pivot.y * s.y};
    return {min, min + s};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {-(left + right), -(bottom + top)};
    // Lays out the children for the new size, since the call below places this node alone. Margins
    // of 10 left and 30 right with a centred pivot give it x = 5 - 15 = -10.
    Relayout();
    // The pivot sits between the margins.
    SetAnchoredPosition(
        {left * (1 - m_pivot.x) - right * m_pivot.x, bottom * (1 - m_pivot.y) - top * m_pivot.y});
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    if (!parent) {
        return {};
    }
    Rect pr = parent->rect();
    Vector2 ps = pr.size();
    // Between split anchors the pivot picks the point: anchors 0 and 1 with pivot 0.25 in a parent
    // spanning -100 to 100 give -100 + 0.25 * 200 = -50.
    Vector2 a{math::Lerp(m_anchorMin.x, m_anchorMax.x, m_pivot.x),
              math::Lerp(m_anchorMin.y, m_anchorMax.y, m_pivot.y)};
    return {pr.min.x + a.x * ps.x, pr.min.y + a.y * ps.y};
}

void RectTransform::ApplyLayout() {
    if (!node()) {
        return;
    }
    Vector2 ref = AnchorReference();
    if (ref == m_appliedRef) {
        return;
    }
    Vector3 lp = node()->localPosition();
    // When the reference goes from 50 to 80, a node at 60 goes to 90 and stays 10 away from it.
    node()->SetLocalPosition({lp.x + ref.x - m_appliedRef.x, lp.y + ref.y - m_appliedRef.y, lp.z});
    m_appliedRef = ref;
}

void RectTransform::Relayout() {
    LayoutTree(node());
}

void RectTransform::LayoutTree(Node* node) {
    if (!node) {
        return;
    }
    if (auto* rt = node->GetBehaviour<RectTransform>()) {
        rt->ApplyLayout();
    }
    for (int k = 0; k < node->childCount(); ++k) {
        LayoutTree(node->GetChild(k));
    }
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    return node()->InverseTransformPoint(ScreenToWorld(screen)).xy();
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    return WorldToScreen(node()->TransformPoint(Vector3{local.x, local.y, 0}));
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Affine m = node()->LocalToWorld();
    float det = m.cx.x * m.cy.y - m.cx.y * m.cy.x;
    if (std::abs(det) < 1e-12f) {
        return false;  // a rect scaled to nothing catches nothing
    }
    return rect().Contains(m.Inverse().Apply(ScreenToWorld(screen)).xy());
}

ScreenRect RectTransform::ScreenBounds() const {
    Rect r = rect();
    // All four corners are needed, since a rotation can make a different one outermost, and the y
    // flip turns the highest corner into the smallest screen y.
    Vector2 c[4] = {LocalToScreen(r.min), LocalToScreen({r.max.x, r.min.y}), LocalToScreen(r.max),
                    LocalToScreen({r.min.x, r.max.y})};
    Vector2 lo = c[0], hi = c[0];
    for (Vector2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* RectOf(Node* node) {
    if (!node) {
        return nullptr;
    }
    if (auto* rt = node->GetBehaviour<RectTransform>()) {
        return rt;
    }
    return node->AddBehaviour<RectTransform>();
}

Node* CreateRectNode(Node* parent, std::string name, Vector2 anchoredPosition, Vector2 size, Vector2 anchor,
                     Vector2 pivot) {
    Node* n = parent ? parent->CreateChild(std::move(name)) : nullptr;
    if (!n) {
        return nullptr;
    }
    RectTransform* rt = RectOf(n);
    // Both anchors coincide, so the span is zero and the size delta set below is the size itself,
    // whatever the parent measures.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return n;
}

Node* CreateStretchNode(Node* parent, std::string name) {
    Node* n = parent ? parent->CreateChild(std::move(name)) : nullptr;
    if (n) {
        RectOf(n)->Stretch();
    }
    return n;
}

Vector3 ScreenToWorld(Vector2 screen) {
    return {screen.x, static_cast<float>(Screen::height()) - screen.y, 0.0f};
}

Vector2 WorldToScreen(Vector3 world) {
    return {world.x, static_cast<float>(Screen::height()) - world.y};
}

}  // namespace engine::ui
