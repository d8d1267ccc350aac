/*
 * Keeps one process-wide clock that the frame loop advances and game code reads. BeginFrame turns
 * measured seconds into the scaled and unscaled times; BeginFixedStep and EndFixedStep bracket a
 * physics step, during which deltaTime gives the fixed length. The state has no lock.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float scale = 1.0f;
    float fixedDelta = 0.02f;
    int targetFrameRate = 60;
    std::int64_t frames = 0;
    bool inFixed = false;
};
Clock g_clock;
constexpr float kMaximumDelta = 1.0f / 3.0f;
}  // namespace

float Time::deltaTime() { return g_clock.inFixed ? g_clock.fixedDelta : g_clock.delta; }
float Time::unscaledDeltaTime() { return g_clock.unscaledDelta; }
double Time::time() { return g_clock.time; }
double Time::unscaledTime() { return g_clock.unscaledTime; }
double Time::realtimeSinceStartup() { return g_clock.realtime; }
float Time::timeScale() { return g_clock.scale; }
void Time::SetTimeScale(float scale) { g_clock.scale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return g_clock.fixedDelta; }
// The floor keeps the step above zero: 0 or a negative value becomes 0.0001.
void Time::SetFixedDeltaTime(float seconds) { g_clock.fixedDelta = std::max(0.0001f, seconds); }
int Time::targetFrameRate() { return g_clock.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g_clock.targetFrameRate = fps; }
float Time::maximumDeltaTime() { return kMaximumDelta; }
std::int64_t Time::frameCount() { return g_clock.frames; }
bool Time::inFixedTimeStep() { return g_clock.inFixed; }

// Also puts the settings back: scale 1, fixed step 0.02 and target rate 60.
void Time::Reset() { g_clock = Clock{}; }

void Time::BeginFrame(float realSeconds) {
    realSeconds = std::max(0.0f, realSeconds);
    g_clock.realtime += realSeconds;
    g_clock.unscaledDelta = realSeconds;
    g_clock.unscaledTime += realSeconds;
    // The clamp comes before the scale: a 0.5 s frame at scale 0.5 gives 1/3 * 0.5, about 0.167,
    // while the unscaled times take the full 0.5.
    g_clock.delta = std::min(realSeconds, kMaximumDelta) * g_clock.scale;
    g_clock.time += g_clock.delta;
    ++g_clock.frames;
}

void Time::BeginFixedStep() { g_clock.inFixed = true; }
void Time::EndFixedStep() { g_clock.inFixed = false; }

}  // namespace engine
