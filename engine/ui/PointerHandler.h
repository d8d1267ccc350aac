#pragma once

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace engine::ui {

// One pointer event as a UI handler sees it.
struct PointerEventData {
    Vector2 position;         // screen pixels, origin top left
    Vector2 pressPosition;    // where the press began
    Vector2 delta;            // movement since the last drag event
    Node* pressed = nullptr;  // the handler node that took the down
    Node* current = nullptr;  // the element under the pointer now (null: nothing catches there)
    bool dragging = false;
    float wheel = 0.0f;  // mouse-wheel notches (scroll events only), positive away from the player
};

// Implemented by behaviours that take pointer events. The event system finds the topmost element
// that catches the touch, then the nearest node from it upwards with an enabled handler, and calls
// every handler on that node:
//   OnPointerDown  when the pointer goes down over it;
//   OnPointerUp    when that pointer goes up, wherever it is;
//   OnPointerClick right after OnPointerUp when the release is over the same handler node and no
//                  drag began in between.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) { (void)data; }
    virtual void OnPointerUp(const PointerEventData& data) { (void)data; }
    virtual void OnPointerClick(const PointerEventData& data) { (void)data; }
};

// Implemented by behaviours that scroll with a drag (lists). A drag begins on the nearest such
// ancestor of the pressed element once the pointer has moved past a small threshold; from then on
// the press gives no click.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) { (void)data; }
    virtual void OnDrag(const PointerEventData& data) { (void)data; }
    virtual void OnEndDrag(const PointerEventData& data) { (void)data; }
};

// Implemented by behaviours that scroll with the mouse wheel. The wheel reaches the nearest such
// ancestor of the element under the pointer.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace engine::ui
