#pragma once

#include "engine/core/Math.h"

#include <span>
#include <string_view>

namespace engine {

class FrameLoop;

enum class PointerPhase { Down, Up };

// Keys and gamepad buttons the game can ask for; the platform maps device codes onto these, so no
// game header sees SDL. Gamepad buttons are keys of their own (a game decides what they mean).
enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    R,
    S,
    U,
    Num1,
    Num2,
    Space,
    Enter,
    Tab,
    Shift,
    Escape,
    F1,
    Question,
    PadA,
    PadB,
    PadX,
    PadY,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadStart,
    PadBack,
    Count
};

// "Left", "Space", "1", "?", "PadA", ...: the names scripts and tests use; false for an unknown name.
bool KeyFromName(std::string_view name, Key& out);
std::string_view KeyName(Key key);

// Analogue gamepad axes, -1..1 (stick right and down are positive), dead zone already removed.
enum class Axis { LeftX, LeftY, Count };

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

    // Keys: went down this frame (once per press, never from key repeat), held now, went up.
    static bool keyDown(Key key);
    static bool keyHeld(Key key);
    static bool keyUp(Key key);
    // Seconds the key has been held (0 when up); game time does not matter, it counts frames' dt.
    static float keyHeldSeconds(Key key);
    static float axis(Axis axis);
    // Marks this frame's press as taken, so a later reader this frame sees no press (a focused
    // popup button took the Enter that would otherwise shoot).
    static void ConsumeKey(Key key);
    // Whether any gamepad is attached (the platform keeps this up to date on hot-plug).
    static bool gamepadConnected();

    // Pointer id for the mouse; touch fingers use their own ids (0, 1, ...).
    static constexpr int kMouse = -1;
    static void InjectPointerDown(Vector2 screen, int pointerId = 0);
    static void InjectPointerMove(Vector2 screen, int pointerId = 0);
    static void InjectPointerUp(Vector2 screen, int pointerId = 0);
    static void InjectBackKey();
    static void InjectWheel(float notches);
    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    static void InjectAxis(Axis axis, float value);
    static void SetGamepadConnected(bool connected);
};

}  // namespace engine
