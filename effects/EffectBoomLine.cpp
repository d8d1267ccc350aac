#include "effects/EffectBoomLine.h"

#include "engine/core/Node.h"
#include "util/EasingCurve.h"
#include "util/Tween.h"

void EffectBoomLine::Awake() {
    m_beams.Bind(node());
    m_beams.SetVisible(false);
}

void EffectBoomLine::ShowLine(BRICK_EVENT_TYPE eventType, int x, int y, int mapX, int mapY) {
    Show(EffectArms::BoomLine(eventType, x, y, mapX, mapY));
}

void EffectBoomLine::ShowCross(bool isCross, int x, int y, int mapX, int mapY) {
    Show(EffectArms::BoomCross(isCross, x, y, mapX, mapY));
}

void EffectBoomLine::Show(const BeamArms& arms) {
    const std::uint32_t token = BeginPlay();
    m_beams.SetArms(arms);
    m_beams.SetShape(0.0f, kThickness, 1.0f);
    StartRoutine(Run(token));
}

engine::Routine EffectBoomLine::Run(std::uint32_t token) {
    using Util::EASING_TYPE;
    engine::Routine grow =
        Util::Tween::TweenFloat(0.0f, 1.0f, kGrowTime, false, EASING_TYPE::linear, nullptr,
                                [this](float v) { m_beams.SetShape(v, kThickness, 1.0f); });
    co_await std::move(grow);
    // Alpha over the whole fade, thickness over its first part.
    const float thinShare = kThinTime / kFadeTime;
    engine::Routine fade = Util::Tween::TweenFloat(
        0.0f, 1.0f, kFadeTime, false, EASING_TYPE::linear, nullptr, [this, thinShare](float v) {
            const float thin = v >= thinShare ? 1.0f : v / thinShare;
            m_beams.SetShape(1.0f, kThickness + (kThinThickness - kThickness) * thin, 1.0f - v);
        });
    co_await std::move(fade);
    m_beams.SetVisible(false);
    co_await WaitForAge(kLifeTime);
    if (IsRun(token)) {
        End();
    }
}
