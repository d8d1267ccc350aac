#include "effects/EffectGetSplashPoint.h"

#include "engine/audio/SoundCues.h"
#include "engine/core/Node.h"
#include "util/EasingCurve.h"

void EffectGetSplashPoint::Play(engine::Vector3 from, engine::Vector3 to, OnComplete onComplete) {
    BeginPlay();
    m_onComplete = std::move(onComplete);
    node()->SetLocalPosition(from);
    node()->SetLocalScale(engine::Vector3::One());
    m_from = from;
    m_to = to;
    m_phase = PHASE::SWELL;
    m_swell.Begin(kSwellTime);
    m_move.running = false;
    OnStep();
}

void EffectGetSplashPoint::OnStep() {
    using Util::EASING_TYPE;
    using Util::EasingCurve;
    const engine::Vector3 big{2.0f, 2.0f, 1.0f};
    if (m_phase == PHASE::SWELL) {
        if (m_swell.Next()) {
            node()->SetLocalScale(
                EasingCurve::GetValue(engine::Vector3::One(), big, m_swell.t, EASING_TYPE::linear));
            WaitNextFrame();
            return;
        }
        node()->SetLocalScale(big);
        m_phase = PHASE::MOVE;
        // The shrink takes as long as the move, and steps before it in each frame.
        m_swell.Begin(engine::Vector3::Distance(m_from, m_to) / kMoveSpeed);
        m_swell.Next();
        node()->SetLocalScale(
            EasingCurve::GetValue(big, engine::Vector3::One(), m_swell.t, EASING_TYPE::linear));
        m_move.Begin(EffectSteps::SpeedDuration(engine::Vector3::Distance(m_from, m_to), kMoveSpeed));
        node()->SetLocalPosition(EasingCurve::GetValue(m_from, m_to, 0.0f, EASING_TYPE::linear));
        WaitNextFrame();
        return;
    }
    if (m_swell.running) {
        if (m_swell.Next()) {
            node()->SetLocalScale(
                EasingCurve::GetValue(big, engine::Vector3::One(), m_swell.t, EASING_TYPE::linear));
        } else {
            node()->SetLocalScale(engine::Vector3::One());
            m_swell.running = false;
        }
    }
    if (m_move.Advance()) {
        node()->SetLocalPosition(EasingCurve::GetValue(m_from, m_to, m_move.t, EASING_TYPE::linear));
        WaitNextFrame();
        return;
    }
    node()->SetLocalPosition(m_to);
    node()->SetLocalScale(engine::Vector3::One());
    if (m_sound) {
        m_sound->Play("energyGathering");
    }
    const std::uint32_t token = runToken();
    OnComplete onComplete = std::move(m_onComplete);
    if (onComplete) {
        onComplete();
    }
    if (IsRun(token)) {
        End();
    }
}
