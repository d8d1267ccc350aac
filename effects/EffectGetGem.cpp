#include "effects/EffectGetGem.h"

#include "effects/EffectParticles.h"
#include "engine/audio/SoundCues.h"
#include "engine/core/Node.h"
#include "field/EffectArt.h"
#include "util/Tween.h"

void EffectGetGem::Awake() {
    m_gem = node()->Find("Gem");
    engine::Node* particles = node()->Find("Particles");
    m_particles = particles ? particles->GetBehaviour<EffectParticles>() : nullptr;
}

void EffectGetGem::Play(engine::Vector3 from, engine::Vector3 to, OnComplete onComplete) {
    BeginPlay();
    m_onComplete = std::move(onComplete);
    node()->SetLocalPosition(from);
    node()->SetLocalScale(engine::Vector3::One());
    if (m_gem) {
        m_gem->SetActive(true);
        m_gem->SetLocalScale({kGemScale, kGemScale, 1.0f});
    }
    if (m_particles) {
        m_particles->Stop();
    }
    m_from = from;
    m_to = to;
    m_phase = PHASE::SWELL;
    m_tween.Begin(0.5f);
    OnStep();
}

void EffectGetGem::OnStep() {
    using Util::EASING_TYPE;
    const engine::Vector3 gemScale{kGemScale, kGemScale, 1.0f};
    switch (m_phase) {
        case PHASE::SWELL:
            if (m_tween.Next()) {
                node()->SetLocalScale(EffectSteps::PingPongScale(engine::Vector3::One(), {4.0f, 4.0f, 1.0f},
                                                                 Util::Tween::PingPongPhase(m_tween.t),
                                                                 EASING_TYPE::linear));
                WaitNextFrame();
                return;
            }
            node()->SetLocalScale(engine::Vector3::One());
            // The curve is drawn when the flight sets off, as it always was.
            m_path.SetRandomSmall(m_from, {m_to.x, m_to.y, m_from.z});
            m_phase = PHASE::FLY;
            m_tween.Begin(0.5f);
            node()->SetLocalPosition({m_path.start().x, m_path.start().y, m_from.z});
            [[fallthrough]];
        case PHASE::FLY:
            if (m_tween.Next()) {
                const engine::Vector3 p = m_path.Evaluate(engine::math::Clamp01(m_tween.t));
                node()->SetLocalPosition({p.x, p.y, m_from.z});
                WaitNextFrame();
                return;
            }
            node()->SetLocalPosition({m_path.last().x, m_path.last().y, m_from.z});
            if (m_sound) {
                m_sound->Play("gemstoneLanding");
            }
            if (m_particles) {
                m_particles->Play(EffectArt::kGem, 0.5f, 0.35f);
            }
            if (!m_gem) {
                Land();
                return;
            }
            m_phase = PHASE::LAND;
            m_tween.Begin(0.2f);
            [[fallthrough]];
        case PHASE::LAND:
            if (m_tween.Next()) {
                m_gem->SetLocalScale(EffectSteps::PingPongScale(gemScale, engine::Vector3::One(),
                                                                Util::Tween::PingPongPhase(m_tween.t),
                                                                EASING_TYPE::linear));
                WaitNextFrame();
                return;
            }
            m_gem->SetLocalScale(gemScale);
            Land();
            return;
    }
}

void EffectGetGem::Land() {
    const std::uint32_t token = runToken();
    OnComplete onComplete = std::move(m_onComplete);
    if (onComplete) {
        onComplete();
    }
    if (IsRun(token)) {
        End();
    }
}
