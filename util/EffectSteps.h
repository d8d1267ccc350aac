#pragma once

#include "engine/core/Math.h"
#include "util/EasingCurve.h"
#include "util/Move.h"

#include <cstdint>
#include <limits>

namespace engine {
class SceneTree;
}  // namespace engine

// Pieces for effects stepped from Update instead of routines. They keep the frame rules of the
// routine scheduler and the step rules of Util::Tween and Util::Move, so a stepped effect shows
// and lands in exactly the frames its routine did, and takes nothing from the heap.
namespace EffectSteps {

// When a step is due. A wait begun in a frame's update phase (or later) is over in a later
// frame's update phase; one begun in a physics step already in that frame's, as the scheduler has it.
class Wait {
public:
    // Due in the next update phase.
    void NextFrame(engine::SceneTree* tree) { Seconds(tree, -1.0f); }
    // Due in an update phase once the game clock has gone on by `seconds`.
    void Seconds(engine::SceneTree* tree, float seconds);
    void Clear() { m_pass = kNone; }
    bool Due(engine::SceneTree* tree) const;
    bool waiting() const { return m_pass != kNone; }

private:
    static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
    double m_until = 0.0;          // game clock of the wait's end
    std::uint64_t m_pass = kNone;  // update pass the wait began in
};

// Share of a tween or move one frame covers: a time of 0 (or a broken one) finishes at the next
// step, an infinite one never advances. Scaled time.
inline float Share(float seconds) {
    return Util::Move::StepShare(seconds, false);
}
// Seconds to cover `distance` at `speed`: 0 without distance, infinite without speed.
inline float SpeedDuration(float distance, float speed) {
    return Util::Move::SpeedDuration(distance, speed, "effect move");
}
// start + (end - start) * eased t, as the value tweens report it.
inline float Eased(float start, float end, float t, Util::EASING_TYPE easing) {
    return start + (end - start) * Util::EasingCurve::GetValue(0.0f, 1.0f, t, easing);
}
// Per axis start + eased(0, end - start, phase); an axis whose end equals its start stays.
engine::Vector3 PingPongScale(engine::Vector3 start, engine::Vector3 end, float phase,
                              Util::EASING_TYPE easing);

// One tween's progress. A tween steps while it has not reached 1 (Next true: apply `t` and wait a
// frame); the step that finds it complete applies the end value instead (Next false).
struct Progress {
    float t = 0.0f;
    float seconds = 0.0f;
    bool running = false;

    void Begin(float time) {
        t = 0.0f;
        seconds = time;
        running = true;
    }
    bool Next() {
        if (t >= 1.0f) {
            return false;
        }
        t += Share(seconds);
        return true;
    }
    // A move's step: advances, true while still short of the end (place `t` and wait a frame).
    bool Advance() {
        t += Share(seconds);
        return t < 1.0f;
    }
};

// A three-point Bezier path with its scratch levels, sized once, so a flight builds no array.
class Path {
public:
    Path();
    // The random small curve of Util::Move::GetRandomBezierPosSmall (the same draws).
    void SetRandomSmall(engine::Vector3 from, engine::Vector3 to);
    // The missile's swing of Util::Move::GetRandomBezierPosMissile (the same draw).
    void SetRandomMissile(engine::Vector3 from, engine::Vector3 to);
    engine::Vector3 Evaluate(float u) { return Util::Move::EvaluateBezier(m_levels, u); }
    float Length() { return Util::Move::GetBezierDistance(m_levels); }
    engine::Vector3 start() const { return m_levels[0][0]; }
    // The last point evaluated (the end once a flight is through).
    engine::Vector3 last() const { return m_levels.back()[0]; }

private:
    void Set(engine::Vector3 from, engine::Vector3 middle, engine::Vector3 to);
    Util::BezierArray m_levels;
};

}  // namespace EffectSteps
