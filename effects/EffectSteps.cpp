#include "effects/EffectSteps.h"

#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"

#include <cmath>
#include <string>

namespace EffectSteps {

namespace {
std::uint64_t UpdatePass(engine::SceneTree* tree) {
    return tree ? tree->routines().updatePass() : 0;
}
}  // namespace

void Wait::Seconds(engine::SceneTree* tree, float seconds) {
    m_pass = UpdatePass(tree);
    // The scheduler's sum: the double clock plus the float wait.
    m_until = seconds < 0.0f ? -std::numeric_limits<double>::infinity()
                             : engine::Time::time() + static_cast<double>(seconds);
}

bool Wait::Due(engine::SceneTree* tree) const {
    return m_pass != kNone && m_pass < UpdatePass(tree) && engine::Time::time() >= m_until;
}

float Share(float seconds) {
    if (!(seconds > 0.0f)) {
        return std::numeric_limits<float>::infinity();
    }
    return engine::Time::deltaTime() / seconds;
}

float SpeedDuration(float distance, float speed) {
    if (!(distance > 0.0f)) {
        return 0.0f;
    }
    if (!(speed > 0.0f)) {
        if (speed < 0.0f || std::isnan(speed)) {
            engine::Log::Warning("effect move: speed " + std::to_string(speed) +
                                 " is not positive; not moving");
        }
        return std::numeric_limits<float>::infinity();
    }
    return distance / speed;
}

engine::Vector3 PingPongScale(engine::Vector3 start, engine::Vector3 end, float phase,
                              Util::EASING_TYPE easing) {
    auto along = [phase, easing](float s, float e) {
        return e == s ? s : s + Util::EasingCurve::GetValue(0.0f, e - s, phase, easing);
    };
    return {along(start.x, end.x), along(start.y, end.y), along(start.z, end.z)};
}

Path::Path()
    : m_levels{std::vector<engine::Vector3>(3), std::vector<engine::Vector3>(2),
               std::vector<engine::Vector3>(1)} {}

void Path::Set(engine::Vector3 from, engine::Vector3 middle, engine::Vector3 to) {
    m_levels[0][0] = from;
    m_levels[0][1] = middle;
    m_levels[0][2] = to;
}

void Path::SetRandomSmall(engine::Vector3 from, engine::Vector3 to) {
    engine::Rng& rng = engine::Rng::Global();
    const int side = rng.Range(0, 1);
    const float r = rng.Range(0.33f, 0.66f);
    Set(from, {side == 1 ? to.x : from.x, from.y + (to.y - from.y) * r, from.z}, to);
}

void Path::SetRandomMissile(engine::Vector3 from, engine::Vector3 to) {
    // Back away from the target first, then swing out two units to one side.
    const engine::Vector2 d = (from.xy() - to.xy()).Normalized();
    const int side = engine::Rng::Global().Range(0, 1);
    const engine::Vector2 n = side == 0 ? engine::Vector2{d.y, -d.x} : engine::Vector2{-d.y, d.x};
    Set(from, {from.x + d.x + 2.0f * n.x, from.y + d.y + 2.0f * n.y, from.z}, to);
}

}  // namespace EffectSteps
