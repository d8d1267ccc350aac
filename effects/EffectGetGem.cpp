#include "effects/EffectGetGem.h"

#include "effects/EffectArt.h"
#include "effects/EffectHooks.h"
#include "effects/EffectParticles.h"
#include "engine/core/Node.h"
#include "util/Move.h"
#include "util/Tween.h"

void EffectGetGem::Awake() {
    m_gem = node()->Find("Gem");
    engine::Node* particles = node()->Find("Particles");
    m_particles = particles ? particles->GetBehaviour<EffectParticles>() : nullptr;
}

void EffectGetGem::Play(engine::Vector3 from, engine::Vector3 to, OnComplete onComplete) {
    const std::uint32_t token = BeginPlay();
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
    StartRoutine(Run(token, from, to));
}

engine::Routine EffectGetGem::Run(std::uint32_t token, engine::Vector3 from, engine::Vector3 to) {
    using Util::EASING_TYPE;
    engine::Routine swell = Util::Tween::TweenScalePingPong(
        node(), engine::Vector3::One(), {4.0f, 4.0f, 1.0f}, 0.5f, false, EASING_TYPE::linear, nullptr);
    co_await std::move(swell);
    const float z = from.z;
    engine::Routine fly = Util::Move::BezierMoveByTime(
        from, {to.x, to.y, z}, 0.5f,
        [this, z](engine::Vector3 p) {
            node()->SetLocalPosition({p.x, p.y, z});
        },
        nullptr);
    co_await std::move(fly);
    EffectHooks::PlaySound("gemstoneLanding");
    if (m_particles) {
        m_particles->Play(EffectArt::kGem, 0.5f, 0.35f);
    }
    if (m_gem) {
        engine::Routine land =
            Util::Tween::TweenScalePingPong(m_gem, {kGemScale, kGemScale, 1.0f}, engine::Vector3::One(), 0.2f,
                                            false, EASING_TYPE::linear, nullptr);
        co_await std::move(land);
    }
    OnComplete onComplete = std::move(m_onComplete);
    if (onComplete) {
        onComplete();
    }
    if (IsRun(token)) {
        End();
    }
}
