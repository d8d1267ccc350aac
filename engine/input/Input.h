#pragma once

#include "engine/core/Math.h"

#include <span>

namespace engine {

class FrameLoop;

enum class PointerPhase { Down, Up };

// A change of the primary pointer this frame, at a screen position (pixels, origin top left).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
};

// Mouse and touch as one primary pointer, and the back key (Escape, the Android back key).
// Device events (from the platform) and injected ones (tests, the scenario runner) queue up and are
// applied at the start of the next frame by BeginFrame, so a whole frame sees one consistent state.
// While a finger is down every other finger is ignored, its lift included.
class Input {
public:
    // Called first in the frame (Attach adds it as the loop's first input hook).
    static void BeginFrame();
    static void Attach(FrameLoop& loop);
    // Forgets every queued and current state (tests, scene tools).
    static void Reset();

    // This frame's downs and ups of the primary pointer, in the order they happened (a quick tap
    // can give a down and an up in one frame).
    static std::span<const PointerEvent> pointerEvents();
    static bool pointerDownThisFrame();
    static bool pointerUpThisFrame();
    // Position of the first down / last up this frame (the current position when there was none).
    static Vector2 pointerDownPosition();
    static Vector2 pointerUpPosition();
    // The primary pointer's position every frame (last known position while it is up).
    static Vector2 pointerPosition();
    static bool pointerIsDown();
    static bool backKeyPressed();
    // Mouse-wheel travel this frame in notches (positive: the wheel turned away from the player,
    // which scrolls a list back towards its top); 0 when the wheel did not move.
    static float wheelDelta();

    // Pointer id for the mouse; touch fingers use their own ids (0, 1, ...).
    static constexpr int kMouse = -1;
    static void InjectPointerDown(Vector2 screen, int pointerId = 0);
    static void InjectPointerMove(Vector2 screen, int pointerId = 0);
    static void InjectPointerUp(Vector2 screen, int pointerId = 0);
    static void InjectBackKey();
    static void InjectWheel(float notches);
};

}  // namespace engine
