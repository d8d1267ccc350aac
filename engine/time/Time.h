#pragma once

#include <cstdint>

namespace engine {

// The game's clock. Game code reads only these values; the frame loop advances them. Inside a fixed
// step `deltaTime()` is the fixed step length.
class Time {
public:
    // Scaled seconds of this frame (0 while the time scale is 0).
    static float deltaTime();
    // Seconds of this frame regardless of the time scale.
    static float unscaledDeltaTime();
    // Scaled seconds since start-up.
    static double time();
    // Unscaled seconds since start-up (sum of the loop's frame times).
    static double unscaledTime();
    // Real seconds since start-up as the loop measured them; with a fixed frame time it is repeatable.
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    // Seconds per physics step; 0.02 unless the project setting says otherwise.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Frames per second the loop aims for; -1 means as fast as the display allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Largest scaled step one frame may take; longer frames are clamped so the field never jumps.
    static float maximumDeltaTime();
    static std::int64_t frameCount();
    static bool inFixedTimeStep();

    // Driven by the frame loop.
    static void Reset();
    static void BeginFrame(float realSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
};

}  // namespace engine
