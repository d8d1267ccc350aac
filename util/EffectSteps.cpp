#include "util/EffectSteps.h"

#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"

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
    Set(from, Util::Move::RandomSmallMiddle(from, to), to);
}

void Path::SetRandomMissile(engine::Vector3 from, engine::Vector3 to) {
    Set(from, Util::Move::RandomMissileMiddle(from, to), to);
}

}  // namespace EffectSteps
