/*
 * Turns device and injected events into per-frame input state. The Inject calls append raw events
 * to a queue, and BeginFrame, run as a frame-loop input hook, clears the last frame's one-shot
 * results and replays the queue in arrival order into the state the queries read. That state is
 * one shared object, so answers hold from one BeginFrame to the next, except where ConsumeKey,
 * Reset or SetGamepadConnected change it directly. Nothing here locks, so the calls belong on one
 * thread.
 */
#include "engine/input/Input.h"

#include "engine/core/FrameLoop.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

enum class RawKind { Down, Move, Up, Back, Wheel, KeyDown, KeyUp, AxisMove };

// position carries whatever the kind needs: a screen point for pointer events, the notches in y
// for the wheel, the value in x for an axis move.
struct RawEvent {
    RawKind kind;
    Vector2 position;
    int pointerId;  // the key or axis for key and axis events
};

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
constexpr std::size_t kAxes = static_cast<std::size_t>(Axis::Count);
constexpr float kDeadZone = 0.25f;

// Clamps, so Key::Count or a stray value lands on the last key instead of running past the arrays.
std::size_t Index(Key k) {
    return std::min(static_cast<std::size_t>(k), kKeys - 1);
}

// queue collects events for the next frame; applying holds the batch being replayed. events, back,
// wheel, down and up last one frame, while position, isDown, held and axes stay until an event
// changes them.
struct State {
    std::vector<RawEvent> queue;
    std::vector<RawEvent> applying;
    std::vector<PointerEvent> events;
    Vector2 position;
    Vector2 downPosition;
    Vector2 upPosition;
    bool isDown = false;
    // Has a meaning only while isDown is true; a lift leaves the old id here.
    int primaryId = 0;
    bool back = false;
    float wheel = 0.0f;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    std::array<float, kKeys> heldFor{};
    std::array<float, kAxes> axes{};
    bool gamepad = false;
};

State& S() {
    static State state;
    return state;
}

// Indexed by Key, so the order must match the enum. A name left out still compiles: the later
// names shift by one and the last becomes empty.
constexpr std::string_view kKeyNames[kKeys] = {"Left",
                                               "Right",
                                               "Up",
                                               "Down",
                                               "A",
                                               "D",
                                               "R",
                                               "S",
                                               "U",
                                               "1",
                                               "2",
                                               "Space",
                                               "Enter",
                                               "Tab",
                                               "Shift",
                                               "Escape",
                                               "F1",
                                               "?",
                                               "PadA",
                                               "PadB",
                                               "PadX",
                                               "PadY",
                                               "PadLeftShoulder",
                                               "PadRightShoulder",
                                               "PadUp",
                                               "PadDown",
                                               "PadLeft",
                                               "PadRight",
                                               "PadStart",
                                               "PadBack"};

}  // namespace

// Exact, case-sensitive match; out keeps its value when nothing is found.
bool KeyFromName(std::string_view name, Key& out) {
    for (std::size_t k = 0; k < kKeys; ++k) {
        if (kKeyNames[k] == name) {
            out = static_cast<Key>(k);
            return true;
        }
    }
    return false;
}

std::string_view KeyName(Key key) {
    return kKeyNames[Index(key)];
}

void Input::BeginFrame() {
    State& s = S();
    s.events.clear();
    s.back = false;
    s.wheel = 0.0f;
    s.down.fill(false);
    s.up.fill(false);
    const float dt = static_cast<float>(Time::unscaledDeltaTime());
    // Runs before this frame's events, so a fresh press starts at 0 and gains its first dt a frame
    // later: with 0.02 s frames it reads 0, 0.02, 0.04.
    for (std::size_t k = 0; k < kKeys; ++k) {
        s.heldFor[k] = s.held[k] ? s.heldFor[k] + dt : 0.0f;
    }
    // Swap so events injected by a handler during this frame wait for the next one.
    s.applying.swap(s.queue);
    s.queue.clear();
    for (const RawEvent& e : s.applying) {
        switch (e.kind) {
            case RawKind::Down:
                if (s.isDown) {
                    break;  // another finger while one is down: ignored
                }
                s.isDown = true;
                s.primaryId = e.pointerId;
                s.position = e.position;
                s.events.push_back({PointerPhase::Down, e.position});
                break;
            case RawKind::Move:
                // While down, only the pointer that pressed moves the position; while up, only the
                // mouse does.
                if (s.isDown ? e.pointerId == s.primaryId : e.pointerId == kMouse) {
                    s.position = e.position;  // a hovering mouse moves the pointer too
                }
                break;
            case RawKind::Up:
                // A finger ignored on landing stays ignored until it goes down again, even if the
                // primary one has lifted meanwhile.
                if (!s.isDown || e.pointerId != s.primaryId) {
                    break;
                }
                s.isDown = false;
                s.position = e.position;
                s.events.push_back({PointerPhase::Up, e.position});
                break;
            case RawKind::Back:
                s.back = true;
                break;
            case RawKind::Wheel:
                // Several wheel events in one frame add up: 1, 1 and -0.5 give 1.5.
                s.wheel += e.position.y;
                break;
            case RawKind::KeyDown: {
                const std::size_t k = static_cast<std::size_t>(e.pointerId);
                // Repeated downs of a held key are dropped here, which gives one press per hold.
                // InjectKeyDown has already clamped the index.
                if (!s.held[k]) {
                    s.held[k] = s.down[k] = true;
                    s.heldFor[k] = 0.0f;
                }
                break;
            }
            case RawKind::KeyUp: {
                const std::size_t k = static_cast<std::size_t>(e.pointerId);
                // An up for a key that is not held, as after Reset, gives no release. A press and
                // release in one batch set both down and up and leave held false, so a short tap
                // is still seen.
                if (s.held[k]) {
                    s.held[k] = false;
                    s.up[k] = true;
                }
                break;
            }
            case RawKind::AxisMove:
                // Kept raw until this axis moves again; axis() applies the dead zone on reading.
                s.axes[static_cast<std::size_t>(e.pointerId)] = e.position.x;
                break;
        }
    }
    s.applying.clear();
    // The fallback is the position after the whole batch, not the one the frame started with.
    s.downPosition = s.upPosition = s.position;
    bool downSeen = false;
    // The first down wins, but each later up overwrites: down at x 10, up at 20, down at 30, up at
    // 40 gives a down position of 10 and an up position of 40.
    for (const PointerEvent& e : s.events) {
        if (e.phase == PointerPhase::Down && !downSeen) {
            s.downPosition = e.position;
            downSeen = true;
        } else if (e.phase == PointerPhase::Up) {
            s.upPosition = e.position;
        }
    }
}

void Input::Attach(FrameLoop& loop) {
    loop.AddInputHook(&Input::BeginFrame);
}

// Held keys, axes and the gamepad flag go too, and a span from pointerEvents is no longer valid.
void Input::Reset() {
    S() = State{};
}

// The span looks into the shared state, so it must not be kept past the next BeginFrame or Reset.
std::span<const PointerEvent> Input::pointerEvents() {
    return S().events;
}

bool Input::pointerDownThisFrame() {
    for (const PointerEvent& e : S().events) {
        if (e.phase == PointerPhase::Down) {
            return true;
        }
    }
    return false;
}

bool Input::pointerUpThisFrame() {
    for (const PointerEvent& e : S().events) {
        if (e.phase == PointerPhase::Up) {
            return true;
        }
    }
    return false;
}

Vector2 Input::pointerDownPosition() {
    return S().downPosition;
}
Vector2 Input::pointerUpPosition() {
    return S().upPosition;
}
Vector2 Input::pointerPosition() {
    return S().position;
}
bool Input::pointerIsDown() {
    return S().isDown;
}
bool Input::backKeyPressed() {
    return S().back;
}
float Input::wheelDelta() {
    return S().wheel;
}

bool Input::keyDown(Key key) {
    return S().down[Index(key)];
}
bool Input::keyHeld(Key key) {
    return S().held[Index(key)];
}
bool Input::keyUp(Key key) {
    return S().up[Index(key)];
}
// The held check matters in the frame of the release, when heldFor still contains the time of the
// ended press.
float Input::keyHeldSeconds(Key key) {
    return S().held[Index(key)] ? S().heldFor[Index(key)] : 0.0f;
}
float Input::axis(Axis a) {
    const float v = S().axes[std::min(static_cast<std::size_t>(a), kAxes - 1)];
    // Rescaled past the dead zone so a small tilt starts from zero, not from a jump.
    if (std::fabs(v) < kDeadZone) {
        return 0.0f;
    }
    // Maps 0.25..1 onto 0..1 and puts the sign back: 0.625 gives 0.375 / 0.75 = 0.5, and -1 gives
    // -1.
    return std::copysign((std::fabs(v) - kDeadZone) / (1.0f - kDeadZone), v);
}
// Clears the press only; held, up and the held time go on as before.
void Input::ConsumeKey(Key key) {
    S().down[Index(key)] = false;
}
bool Input::gamepadConnected() {
    return S().gamepad;
}
// Takes effect at once, without passing through the queue.
void Input::SetGamepadConnected(bool connected) {
    S().gamepad = connected;
}
void Input::InjectKeyDown(Key key) {
    S().queue.push_back({RawKind::KeyDown, {}, static_cast<int>(Index(key))});
}
void Input::InjectKeyUp(Key key) {
    S().queue.push_back({RawKind::KeyUp, {}, static_cast<int>(Index(key))});
}
void Input::InjectAxis(Axis a, float value) {
    // An axis out of range would index past the array during the replay, and a NaN would pass
    // through clamp and stay in the state, so both are dropped here.
    if (static_cast<std::size_t>(a) >= kAxes || !std::isfinite(value)) {
        return;
    }
    S().queue.push_back({RawKind::AxisMove, {std::clamp(value, -1.0f, 1.0f), 0.0f}, static_cast<int>(a)});
}

void Input::InjectPointerDown(Vector2 screen, int pointerId) {
    S().queue.push_back({RawKind::Down, screen, pointerId});
}
void Input::InjectPointerMove(Vector2 screen, int pointerId) {
    S().queue.push_back({RawKind::Move, screen, pointerId});
}
void Input::InjectPointerUp(Vector2 screen, int pointerId) {
    S().queue.push_back({RawKind::Up, screen, pointerId});
}
void Input::InjectBackKey() {
    S().queue.push_back({RawKind::Back, {}, 0});
}
void Input::InjectWheel(float notches) {
    S().queue.push_back({RawKind::Wheel, {0.0f, notches}, kMouse});
}

}  // namespace engine
