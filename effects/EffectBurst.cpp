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
    BeginPlay();
    if (m_particles) {
        m_particles->Play(particleColor, particleRadius);
    }
    if (m_flash) {
        m_flash->SetActive(true);
    }
    m_elapsed = 0.0f;
    ShowFlash(m_elapsed);
}

void EffectBurst::Update() {
    if (!isPlaying()) {
        return;
    }
    if (m_elapsed >= 0.0f) {
        m_elapsed += engine::Time::deltaTime();
        ShowFlash(m_elapsed);
    }
    if (Age() >= kLifeTime) {
        End();
    }
}

void EffectBurst::ShowFlash(float elapsed) {
    if (elapsed >= fadeTime) {
        m_elapsed = -1.0f;
        if (m_flash) {
            m_flash->SetActive(false);
        }
        return;
    }
    const float t = fadeTime > 0.0f ? std::min(elapsed / fadeTime, 1.0f) : 1.0f;
    if (m_flash) {
        m_flash->SetLocalScale(engine::Vector3::One() *
                               Util::EasingCurve::EaseOutQuad(startScale, endScale, t));
    }
    if (m_flashSprite) {
        m_flashSprite->color = {flashColor.r, flashColor.g, flashColor.b, flashColor.a * (1.0f - t * t)};
    }
}
