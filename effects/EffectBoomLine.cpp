#include "effects/EffectBoomLine.h"

#include "engine/core/Node.h"
#include "util/EasingCurve.h"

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
    BeginPlay();
    m_beams.SetArms(arms);
    m_beams.SetShape(0.0f, kThickness, 1.0f);
    m_phase = PHASE::GROW;
    m_tween.Begin(kGrowTime);
    OnStep();
}

void EffectBoomLine::ShowFade(float v) {
    // Alpha over the whole fade, thickness over its first part.
    const float thinShare = kThinTime / kFadeTime;
    const float thin = v >= thinShare ? 1.0f : v / thinShare;
    m_beams.SetShape(1.0f, kThickness + (kThinThickness - kThickness) * thin, 1.0f - v);
}

void EffectBoomLine::OnStep() {
    using EffectSteps::Eased;
    using Util::EASING_TYPE;
    switch (m_phase) {
        case PHASE::GROW:
            if (m_tween.Next()) {
                m_beams.SetShape(Eased(0.0f, 1.0f, m_tween.t, EASING_TYPE::linear), kThickness, 1.0f);
                WaitNextFrame();
                return;
            }
            m_beams.SetShape(1.0f, kThickness, 1.0f);
            m_phase = PHASE::FADE;
            m_tween.Begin(kFadeTime);
            [[fallthrough]];
        case PHASE::FADE:
            if (m_tween.Next()) {
                ShowFade(Eased(0.0f, 1.0f, m_tween.t, EASING_TYPE::linear));
                WaitNextFrame();
                return;
            }
            ShowFade(1.0f);
            m_beams.SetVisible(false);
            m_phase = PHASE::LINGER;
            WaitUntilAge(kLifeTime);
            return;
        case PHASE::LINGER:
            End();
            return;
    }
}
