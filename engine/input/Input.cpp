#include "engine/input/Input.h"

#include "engine/core/FrameLoop.h"

#include <vector>

namespace engine {
namespace {

enum class RawKind { Down, Move, Up, Back, Wheel };

struct RawEvent {
    RawKind kind;
    Vector2 position;
    int pointerId;
};

struct State {
    std::vector<RawEvent> queue;
    std::vector<RawEvent> applying;
    std::vector<PointerEvent> events;
    Vector2 position;
    Vector2 downPosition;
    Vector2 upPosition;
    bool isDown = false;
    int primaryId = 0;
    bool back = false;
    float wheel = 0.0f;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Input::BeginFrame() {
    State& s = S();
    s.events.clear();
    s.back = false;
    s.wheel = 0.0f;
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
                if (s.isDown ? e.pointerId == s.primaryId : e.pointerId == kMouse) {
                    s.position = e.position;  // a hovering mouse moves the pointer too
                }
                break;
            case RawKind::Up:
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
                s.wheel += e.position.y;
                break;
        }
    }
    s.applying.clear();
    s.downPosition = s.upPosition = s.position;
    bool downSeen = false;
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

void Input::Reset() {
    S() = State{};
}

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
