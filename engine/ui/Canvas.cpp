#include "engine/ui/Canvas.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {
namespace {
std::vector<Canvas*>& Registered() {
    static std::vector<Canvas*> all;
    return all;
}

// Position of a root in its tree's root list (canvases below other roots use their root's place).
int RootIndex(const Node* node) {
    while (node->parent()) {
        node = node->parent();
    }
    return node->GetSiblingIndex();
}
}  // namespace

float Canvas::Scale() {
    return static_cast<float>(Screen::width()) / kReferenceSize.x;
}

Vector2 Canvas::Size() {
    return {kReferenceSize.x, static_cast<float>(Screen::height()) / Scale()};
}

void Canvas::Refresh() {
    Node* n = node();
    RectTransform* rt = RectOf(n);
    const float s = Scale();
    n->SetLocalPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f});
    n->SetLocalEulerAngles({});
    n->SetLocalScale({s, s, 1.0f});
    if (rt->anchorMin() != rt->anchorMax() || rt->pivot() != Vector2{0.5f, 0.5f}) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
    }
    Vector2 size = Size();
    if (rt->sizeDelta() != size) {
        rt->SetSizeDelta(size);  // lays out the tree
    } else if (m_laidOutHierarchy != Node::hierarchyVersion() ||
               m_laidOutRects != RectTransform::layoutVersion()) {
        // A node made or moved, or a rect added, since the last pass: lay out again. Otherwise the
        // setters have kept every rect laid out and a pass would change nothing.
        RectTransform::LayoutTree(n);
    }
    m_laidOutHierarchy = Node::hierarchyVersion();
    m_laidOutRects = RectTransform::layoutVersion();
}

void Canvas::Collect(const SceneTree* tree, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registered()) {
        if (c->tree() == tree && c->isActiveAndEnabled()) {
            out.push_back(c);
        }
    }
    const auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return RootIndex(a->node()) < RootIndex(b->node());
    };
    // An insertion sort: stable like std::stable_sort, but it never asks the heap for a buffer,
    // and this runs several times a frame over a handful of canvases.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        std::size_t j = i;
        for (; j > 0 && before(c, out[j - 1]); --j) {
            out[j] = out[j - 1];
        }
        out[j] = c;
    }
}

void Canvas::Awake() {
    Refresh();
}

void Canvas::OnEnable() {
    auto& all = Registered();
    if (std::find(all.begin(), all.end(), this) == all.end()) {
        all.push_back(this);
    }
}

void Canvas::OnDisable() {
    std::erase(Registered(), this);
}

void Canvas::OnDestroy() {
    std::erase(Registered(), this);
}

Canvas* CanvasOf(const Node* node) {
    for (const Node* n = node; n; n = n->parent()) {
        if (auto* c = n->GetBehaviour<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
