#include "effects/EffectBurst.h"

#include "effects/EffectParticles.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "util/EasingCurve.h"

#include <algorithm>

void EffectBurst::Awake() {
    m_flash = node()->Find("Flash");
    m_flashSprite = m_flash ? m_flash->GetBehaviour<engine::SpriteRenderer>() : nullptr;
    engine::Node* particles = node()->Find("Particles");
    m_particles = particles ? particles->GetBehaviour<EffectParticles>() : nullptr;
}

void EffectBurst::Play() {
    const std::uint32_t token = BeginPlay();
    if (m_particles) {
        m_particles->Play(particleColor, particleRadius);
    }
    StartRoutine(Run(token));
}

engine::Routine EffectBurst::Run(std::uint32_t token) {
    float elapsed = 0.0f;
    if (m_flash) {
        m_flash->SetActive(true);
    }
    while (elapsed < fadeTime) {
        const float t = fadeTime > 0.0f ? std::min(elapsed / fadeTime, 1.0f) : 1.0f;
        if (m_flash) {
            m_flash->SetLocalScale(engine::Vector3::One() *
                                   Util::EasingCurve::EaseOutQuad(startScale, endScale, t));
        }
        if (m_flashSprite) {
            m_flashSprite->color = {flashColor.r, flashColor.g, flashColor.b, flashColor.a * (1.0f - t * t)};
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (m_flash) {
        m_flash->SetActive(false);
    }
    co_await WaitForAge(kLifeTime);
    if (IsRun(token)) {
        End();
    }
}
