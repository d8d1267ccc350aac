/*
 * Turns held keys and the left stick into an aim angle and replays it as pointer calls on the
 * round manager. Each frame Update sums the turn, clamps the angle and calls Show, which sends one
 * pointer down and then drags. A fire key closes the sequence with an up at the same point. The
 * angle carries over from shot to shot, while the aiming flag drops after a shot, on disable, or
 * when the state is neither READY nor FIRST.
 */
#include "round/KeyboardAim.h"

#include "ingame/IngameData.h"

#include "balls/GameBallManager.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "round/GameManager.h"
#include "round/TouchManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::Input;
using engine::Key;

namespace {

bool Held(std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::keyHeld(k); });
}

// Degrees to turn this frame for keys held on one side (tap step, then an accelerating run).
float KeyTurn(std::initializer_list<Key> keys, bool fine, float dt) {
    float held = 0.0f;
    bool tapped = false;
    for (Key k : keys) {
        // The longest hold counts, so pressing Left and A together turns no faster than one of
        // them.
        held = std::max(held, Input::keyHeldSeconds(k));
        tapped = tapped || Input::keyDown(k);
    }
    const float scale = fine ? KeyboardAim::kFineStep / KeyboardAim::kStep : 1.0f;
    // A tap is not scaled by dt, so it turns one degree (0.25 with Shift) at any frame rate.
    if (tapped) {
        return KeyboardAim::kStep * scale;
    }
    if (!Held(keys) || held < KeyboardAim::kRepeatDelay) {
        return 0.0f;
    }
    // Held for 0.75 s, ramp is 0.5 and the rate 30 + 90 * 0.5 = 75 degrees per second; the full
    // 120 comes at 1.25 s.
    const float ramp = std::clamp(held - KeyboardAim::kRepeatDelay, 0.0f, 1.0f);
    return (KeyboardAim::kSlowRate + (KeyboardAim::kFastRate - KeyboardAim::kSlowRate) * ramp) * scale * dt;
}

}  // namespace

engine::Vector3 KeyboardAim::ReleasePoint(engine::Vector3 start, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {start.x + kReleaseDistance * std::cos(a), start.y + kReleaseDistance * std::sin(a), 0.0f};
}

// A slope of 15 gives about 3.8 degrees, which makes MaxAngle about 176.2.
float KeyboardAim::MinAngle() {
    // The pointer's aim is clamped to a slope of 15 sideways per 1 up.
    return std::atan2(1.0f, GameBallManager::kMaxSlope) * 180.0f / std::numbers::pi_v<float>;
}

void KeyboardAim::OnDisable() {
    m_isAiming = false;
}

void KeyboardAim::Show() {
    const engine::Vector3 target = ReleasePoint(m_ballManager->m_startBallPosi, m_angle);
    if (!m_isAiming) {
        m_gameManager->OnPointDown(target);
        m_isAiming = true;
    }
    m_gameManager->OnDrag(target);
}

void KeyboardAim::Update() {
    const GAME_STATE state = Data::Ingame::m_state;
    const bool ready = state == GAME_STATE::READY || state == GAME_STATE::FIRST;
    if (!ready) {
        m_isAiming = false;
        return;
    }
    if (!m_gameManager || !m_ballManager || (m_isBlocked && m_isBlocked()) ||
        (m_touchManager && m_touchManager->isTouching())) {
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    const bool fine = Input::keyHeld(Key::Shift);
    // Angles grow counter-clockwise: Left turns the line left, towards 180.
    float turn = KeyTurn({Key::Left, Key::A, Key::PadLeft}, fine, dt) -
                 KeyTurn({Key::Right, Key::D, Key::PadRight}, fine, dt);
    turn -= Input::axis(engine::Axis::LeftX) * kStickRate * dt;
    if (turn != 0.0f) {
        m_angle = std::clamp(m_angle + turn, MinAngle(), MaxAngle());
        Show();
    }
    for (Key fire : {Key::Space, Key::Enter, Key::PadA}) {
        if (!Input::keyDown(fire)) {
            continue;
        }
        Input::ConsumeKey(fire);
        // A shot may come without any turn before it; Show then sends the pointer down that the up
        // below needs.
        Show();
        m_gameManager->OnPointUp(ReleasePoint(m_ballManager->m_startBallPosi, m_angle));
        m_isAiming = false;
        break;
    }
}
