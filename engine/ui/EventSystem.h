#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandler.h"

#include <span>

namespace engine {
class Behaviour;
class Node;
class SceneTree;
}  // namespace engine

namespace engine::ui {

// Routes the primary pointer to the UI: each down and up reaches the topmost element that catches
// touches (a graphic with raycastTarget on, inside every mask above it, under groups that block
// touches and are interactable), across every canvas of the tree, topmost canvas first.
class EventSystem {
public:
    // The system the frame's input hook feeds.
    static EventSystem& Main();

    // Applies this frame's pointer changes in order, then follows the held pointer for drags.
    void Process(SceneTree* tree, std::span<const PointerEvent> events, Vector2 pointerPosition,
                 bool pointerIsDown);
    // Hands a wheel turn (notches) to the scroll handler under `position`; whether one took it.
    bool Scroll(SceneTree* tree, Vector2 position, float wheel);
    // Forgets the current press without sending anything (tests, scene tools).
    void Reset();

    // The element that catches a touch at a screen point, or null.
    static Node* Raycast(SceneTree* tree, Vector2 screen);
    // The node that takes pointer events for an element: the nearest one from it upwards with an
    // enabled PointerHandler, or null.
    static Node* FindHandlerNode(Node* element);

    // Screen pixels the pointer must travel before a press turns into a drag.
    static float DragThreshold();

    Node* pressed() const { return m_pressed.Get(); }
    bool dragging() const { return m_dragging; }

private:
    void Down(SceneTree* tree, Vector2 position);
    void Up(SceneTree* tree, Vector2 position);
    void FollowDrag(Vector2 position);

    Ref<Node> m_pressed;
    Ref<Behaviour> m_dragTarget;
    bool m_hasPress = false;
    bool m_dragging = false;
    Vector2 m_pressPosition;
    Vector2 m_lastPosition;
};

}  // namespace engine::ui
