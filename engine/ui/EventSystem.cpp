/*
 * Finds the UI element under a pointer and turns presses, moves and wheel turns into handler
 * calls. Process feeds the queued events to Down and Up in order, then FollowDrag with the current
 * position. One press is tracked at a time: Down records a press target and a drag target, which
 * may be different nodes, and Up either ends the drag or may deliver a click. Raycast does the hit
 * testing for presses, releases and the wheel, trying what is drawn on top first.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui {
namespace {

// True when the 2D determinant is about 0, as with a scale of 0 in x or y; the point then cannot
// be brought into local space.
bool Degenerate(const Affine& m) {
    return std::fabs(m.cx.x * m.cy.y - m.cx.y * m.cy.x) < 1e-12f;
}

// Topmost catching element in `node`'s subtree (children drawn later come first).
Node* RaycastNode(Node* node, const Affine& parentWorld, Vector3 world) {
    if (!node->activeInHierarchy()) {
        return nullptr;
    }
    if (auto* group = node->GetBehaviour<CanvasGroup>(); group && group->enabled()) {
        // Cuts off the whole subtree, so a group further down cannot turn touches back on.
        if (!group->blocksRaycasts || !group->interactable) {
            return nullptr;
        }
    }
    const Affine m = parentWorld * node->LocalMatrix();
    bool degenerate = Degenerate(m);
    Vector2 local;
    if (!degenerate) {
        local = m.Inverse().Apply(world).xy();
    }
    bool childrenReachable = true;
    if (auto* mask = node->GetBehaviour<Mask>(); mask && mask->enabled()) {
        auto* rt = node->GetBehaviour<RectTransform>();
        // A mask hides its children from touches outside its rect; without a rect or an inverse
        // none of them can be hit.
        childrenReachable = !degenerate && rt && rt->rect().Contains(local);
    }
    if (childrenReachable) {
        // Children are drawn over their node, so they are asked before its own graphics.
        for (int k = node->childCount() - 1; k >= 0; --k) {
            if (Node* hit = RaycastNode(node->GetChild(k), m, world)) {
                return hit;
            }
        }
    }
    if (degenerate) {
        return nullptr;
    }
    const auto& behaviours = node->behaviours();
    for (auto it = behaviours.rbegin(); it != behaviours.rend(); ++it) {
        auto* g = dynamic_cast<Graphic*>(it->get());
        if (g && g->raycastTarget && g->isActiveAndEnabled() && g->Raycast(local)) {
            return node;
        }
    }
    return nullptr;
}

template <class Fn>
void ForEachHandler(Node* node, Fn&& fn) {
    if (!node || !node->activeInHierarchy()) {
        return;
    }
    // Index walk: a handler may add behaviours to the node.
    for (std::size_t k = 0; k < node->behaviours().size(); ++k) {
        Behaviour* b = node->behaviours()[k].get();
        if (auto* h = dynamic_cast<PointerHandler*>(b); h && b->isActiveAndEnabled()) {
            fn(*h);
            if (!node->activeInHierarchy()) {
                return;  // the handler closed its own view
            }
        }
    }
}

// Nearest enabled DragHandler on the element or above it. It is searched apart from the press
// target, so a press on a button inside a draggable area can click the button or drag the area.
Behaviour* FindDragTarget(Node* element) {
    for (Node* n = element; n; n = n->parent()) {
        for (auto& b : n->behaviours()) {
            if (dynamic_cast<DragHandler*>(b.get()) && b->isActiveAndEnabled()) {
                return b.get();
            }
        }
    }
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Main() {
    static EventSystem system;
    return system;
}

float EventSystem::DragThreshold() {
    // At a density of 2 a pointer must travel 20 pixels before a press becomes a drag.
    return 10.0f * Screen::pixelDensity();
}

Node* EventSystem::Raycast(SceneTree* tree, Vector2 screen) {
    static std::vector<Canvas*> canvases;
    Canvas::Collect(tree, canvases);
    const Vector3 world = ScreenToWorld(screen);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Node* root = (*it)->node();
        // A canvas below another node needs its ancestors' transform, since RaycastNode multiplies
        // only from the canvas down.
        Affine parentWorld = root->parent() ? root->parent()->LocalToWorld() : Affine{};
        if (Node* hit = RaycastNode(root, parentWorld, world)) {
            return hit;
        }
    }
    return nullptr;
}

Node* EventSystem::FindHandlerNode(Node* element) {
    for (Node* n = element; n; n = n->parent()) {
        for (auto& b : n->behaviours()) {
            if (dynamic_cast<PointerHandler*>(b.get()) && b->isActiveAndEnabled()) {
                return n;
            }
        }
    }
    return nullptr;
}

void EventSystem::Process(SceneTree* tree, std::span<const PointerEvent> events, Vector2 pointerPosition,
                          bool pointerIsDown) {
    for (const PointerEvent& e : events) {
        if (e.phase == PointerPhase::Down) {
            Down(tree, e.position);
        } else {
            Up(tree, e.position);
        }
    }
    // Runs after the events, so a press that was also released in this batch never becomes a drag.
    if (m_hasPress && pointerIsDown) {
        FollowDrag(pointerPosition);
    }
}

bool EventSystem::Scroll(SceneTree* tree, Vector2 position, float wheel) {
    if (wheel == 0.0f) {
        return false;
    }
    // The wheel goes to the first enabled ScrollHandler from the hit element upwards; true tells
    // the caller it was used.
    for (Node* n = Raycast(tree, position); n; n = n->parent()) {
        for (std::size_t k = 0; k < n->behaviours().size(); ++k) {
            Behaviour* b = n->behaviours()[k].get();
            if (auto* h = dynamic_cast<ScrollHandler*>(b); h && b->isActiveAndEnabled()) {
                PointerEventData data;
                data.position = position;
                data.pressPosition = position;
                data.current = n;
                data.wheel = wheel;
                h->OnScroll(data);
                return true;
            }
        }
    }
    return false;
}

// Forgets the press without telling handlers. The positions stay, and Up still reads them after
// this call.
void EventSystem::Reset() {
    m_pressed.Reset();
    m_dragTarget.Reset();
    m_hasPress = false;
    m_dragging = false;
}

void EventSystem::Down(SceneTree* tree, Vector2 position) {
    if (m_hasPress) {
        Up(tree, m_lastPosition);  // a lost release: close the old press first
    }
    Node* element = Raycast(tree, position);
    Node* target = FindHandlerNode(element);
    m_pressed = target;
    m_dragTarget = FindDragTarget(element);
    m_hasPress = true;
    m_dragging = false;
    m_pressPosition = position;
    m_lastPosition = position;
    PointerEventData data;
    data.position = position;
    data.pressPosition = position;
    data.pressed = target;
    data.current = element;
    ForEachHandler(target, [&](PointerHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Up(SceneTree* tree, Vector2 position) {
    if (!m_hasPress) {
        return;
    }
    Node* element = Raycast(tree, position);
    Node* pressed = m_pressed.Get();
    const bool wasDragging = m_dragging;
    Behaviour* dragTarget = m_dragTarget.Get();
    // Cleared before handlers run, with the needed values copied above, so a handler finds no
    // press open.
    Reset();

    PointerEventData data;
    data.position = position;
    data.pressPosition = m_pressPosition;
    data.delta = position - m_lastPosition;
    data.pressed = pressed;
    data.current = element;
    data.dragging = wasDragging;
    ForEachHandler(pressed, [&](PointerHandler& h) { h.OnPointerUp(data); });
    // A drag ends without a click, even when released over the pressed element.
    if (wasDragging) {
        if (auto* d = dynamic_cast<DragHandler*>(dragTarget); d && dragTarget->isActiveAndEnabled()) {
            d->OnEndDrag(data);
        }
    } else if (pressed) {
        // Looked up again after the up: press feedback (a shrunk button) must not decide the click.
        Node* after = Raycast(tree, position);
        // Compares handler nodes rather than hit elements, so a release over another child of the
        // same button still clicks.
        if (FindHandlerNode(after) == pressed) {
            data.current = after;
            ForEachHandler(pressed, [&](PointerHandler& h) { h.OnPointerClick(data); });
        }
    }
    m_lastPosition = position;
}

void EventSystem::FollowDrag(Vector2 position) {
    Behaviour* target = m_dragTarget.Get();
    auto* drag = dynamic_cast<DragHandler*>(target);
    if (!drag || !target->isActiveAndEnabled()) {
        // Kept current for the delta in Up, and for the position Down uses to close a lost
        // release.
        m_lastPosition = position;
        return;
    }
    PointerEventData data;
    data.position = position;
    data.pressPosition = m_pressPosition;
    data.pressed = m_pressed.Get();
    if (!m_dragging) {
        if (Vector2::Distance(position, m_pressPosition) < DragThreshold()) {
            return;
        }
        m_dragging = true;
        data.dragging = true;
        data.delta = position - m_pressPosition;
        drag->OnBeginDrag(data);
        // Back to the press point, so the first OnDrag carries the travel spent on the threshold:
        // pressed at x 100 and now at 112 with a threshold of 10, both calls get a delta of 12.
        m_lastPosition = m_pressPosition;
    }
    data.dragging = true;
    data.delta = position - m_lastPosition;
    m_lastPosition = position;
    // A pointer held still sends no OnDrag.
    if (data.delta != Vector2{}) {
        drag->OnDrag(data);
    }
}

}  // namespace engine::ui
