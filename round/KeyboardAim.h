#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <functional>

class GameBallManager;
class GameManager;
class TouchManager;

// Aiming without a pointer: Left/Right (A/D, the d-pad, the left stick) turn the aim line, Shift
// turns it finely, Space / Enter / pad A shoot along it. The line is the pointer's: every change goes
// through the round's pointer down / drag / up with a release point on the aimed ray, so the shot,
// the clamp and a recorded replay are the same as for a finger.
class KeyboardAim : public engine::Behaviour {
public:
    static constexpr float kStep = 1.0f;             // degrees per tap
    static constexpr float kFineStep = 0.25f;        // with Shift
    static constexpr float kRepeatDelay = 0.25f;     // seconds held before the turn runs on
    static constexpr float kSlowRate = 30.0f;        // degrees per second once it runs
    static constexpr float kFastRate = 120.0f;       // after a second more of holding
    static constexpr float kStickRate = 100.0f;      // degrees per second at full tilt
    static constexpr float kReleaseDistance = 5.0f;  // world units from the launch point

    GameManager* m_gameManager = nullptr;
    GameBallManager* m_ballManager = nullptr;
    TouchManager* m_touchManager = nullptr;
    // While it holds (a popup is open) keys are left to others.
    std::function<bool()> m_isBlocked;

    // The release point for an aim of `degrees` above the horizontal (90 is straight up); the
    // scenario runner's shootAngle uses the same point, so a replay shoots the same ray.
    static engine::Vector3 ReleasePoint(engine::Vector3 start, float degrees);
    // The widest aims the pointer allows, either side of straight up.
    static float MinAngle();
    static float MaxAngle() { return 180.0f - MinAngle(); }

    float angle() const { return m_angle; }
    bool isAiming() const { return m_isAiming; }

    void OnDisable() override;
    void Update() override;

private:
    void Show();

    float m_angle = 90.0f;
    bool m_isAiming = false;
};
