#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

#include <functional>

namespace engine {
class Camera;
}

// The play field's touch surface: put it on a transparent UI element over the field. It turns the
// pointer going down on the surface, the held pointer every frame and the pointer going up into
// three callbacks with world points. One drag at a time: a second finger going down is ignored,
// and the first pointer up, from either finger, ends the drag there.
class TouchManager : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    using Action = std::function<void(engine::Vector3 posi)>;

    void SetEvent(Action actionDown, Action actionDrag, Action actionUp);
    // Ends the drag without a callback; the next pointer up is ignored (before a tutorial opens).
    void DisableTouching() { m_isTouching = false; }
    bool isTouching() const { return m_isTouching; }

    // Screen pixels to a world point on the field's plane (z = 0) through the camera.
    engine::Vector3 ScreenToWorld(engine::Vector2 screen) const;

    // The camera used; the main camera when not set.
    engine::Camera* m_camera = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnPointerUp(const engine::ui::PointerEventData& data) override;

private:
    Action m_actionDown;
    Action m_actionDrag;
    Action m_actionUp;
    bool m_isTouching = false;
};
