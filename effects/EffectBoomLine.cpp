#include "effects/EffectBoomLine.h"

#include "engine/core/Node.h"
#include "util/EasingCurve.h"

void EffectBoomLine::Awake() {
    m_beams.Bind(node());
    m_beams.SetVisible(false);
    // Built once and dropped: the frame pool carves this routine's block size while the scene
    // loads, not in the first blast while balls fly.
    engine::Routine warm = Run();
}

void EffectBoomLine::ShowLine(BRICK_EVENT_TYPE eventType, int x, int y, int mapX, int mapY) {
    Show(EffectArms::BoomLine(eventType, x, y, mapX, mapY));
}

void EffectBoomLine::ShowCross(bool isCross, int x, int y, int mapX, int mapY) {
    Show(EffectArms::BoomCross(isCross, x, y, mapX, mapY));
}

void EffectBoomLine::Show(const BeamArms& arms) {
    BeginPlay();
    m_beams.SetArms(arms);
    m_beams.SetShape(0.0f, kThickness, 1.0f);
    StartRoutine(Run());
}

void EffectBoomLine::ShowFade(float v) {
    // Alpha over the whole fade, thickness over its first part.
    const float thinShare = kThinTime / kFadeTime;
    const float thin = v >= thinShare ? 1.0f : v / thinShare;
    m_beams.SetShape(1.0f, kThickness + (kThinThickness - kThickness) * thin, 1.0f - v);
}

engine::Routine EffectBoomLine::Run() {
    using EffectSteps::Eased;
    using Util::EASING_TYPE;
    EffectSteps::Progress tween;
    tween.Begin(kGrowTime);
    while (tween.Next()) {
        m_beams.SetShape(Eased(0.0f, 1.0f, tween.t, EASING_TYPE::linear), kThickness, 1.0f);
        co_await engine::NextFrame();
    }
    m_beams.SetShape(1.0f, kThickness, 1.0f);
    tween.Begin(kFadeTime);
    while (tween.Next()) {
        ShowFade(Eased(0.0f, 1.0f, tween.t, EASING_TYPE::linear));
        co_await engine::NextFrame();
    }
    ShowFade(1.0f);
    m_beams.SetVisible(false);
    co_await WaitForAge(kLifeTime);
    End();
}
