/*
 * Turns pointer events on a UI surface into world-point callbacks, with m_isTouching as the gate:
 * a down event opens it, Update reports the held pointer while it is open, and an up event closes
 * it.
 */
#include "round/TouchManager.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

void TouchManager::SetEvent(Action actionDown, Action actionDrag, Action actionUp) {
    m_actionDown = std::move(actionDown);
    m_actionDrag = std::move(actionDrag);
    m_actionUp = std::move(actionUp);
}

void TouchManager::OnEnable() {
    if (!m_camera) {
        m_camera = engine::Camera::main();
    }
    m_isTouching = false;
}

void TouchManager::OnDisable() {
    m_isTouching = false;
}

engine::Vector3 TouchManager::ScreenToWorld(engine::Vector2 screen) const {
    const engine::Camera* camera = m_camera ? m_camera : engine::Camera::main();
    if (!camera) {
        return {screen.x, screen.y, 0.0f};
    }
    // The screen point's z is its distance in front of the camera: put it on the field's plane.
    const float depth = -camera->node()->position().z;
    // With the camera at z = -10 the depth is 10, which reaches z = 0; the next line clears what
    // rounding leaves over.
    engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
    world.z = 0.0f;
    return world;
}

void TouchManager::Update() {
    if (m_isTouching && m_actionDrag) {
        m_actionDrag(ScreenToWorld(engine::Input::pointerPosition()));
    }
}

void TouchManager::OnPointerDown(const engine::ui::PointerEventData& data) {
    if (m_isTouching) {
        return;
    }
    if (m_actionDown) {
        m_actionDown(ScreenToWorld(data.position));
    }
    m_isTouching = true;
}

void TouchManager::OnPointerUp(const engine::ui::PointerEventData& data) {
    if (!m_isTouching) {
        return;
    }
    // Cleared before the callback, so code called from it already sees the drag as over.
    m_isTouching = false;
    if (m_actionUp) {
        m_actionUp(ScreenToWorld(data.position));
    }
}
