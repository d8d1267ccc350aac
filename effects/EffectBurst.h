#pragma once

#include "effects/GameEffect.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"

#include <cstdint>

namespace engine {
class SpriteRenderer;
}  // namespace engine

class EffectParticles;

// A flash that swells and fades, with an optional spray of dots: the forced explosion, the area
// blast, the missile hit and the key opening. Ends 1 s after it started. Parts: "Flash" (picture)
// and "Particles" (optional).
class EffectBurst : public GameEffect {
public:
    static constexpr float kLifeTime = 1.0f;  // seconds

    // The look, set by the template.
    float startScale = 0.5f;
    float endScale = 1.3f;
    float fadeTime = 0.4f;  // seconds
    engine::Color flashColor = engine::Color::White();
    engine::Color particleColor = engine::Color::White();
    float particleRadius = 0.7f;  // field units

    void Awake() override;
    void Play();

private:
    engine::Routine Run(std::uint32_t token);

    engine::Node* m_flash = nullptr;
    engine::SpriteRenderer* m_flashSprite = nullptr;
    EffectParticles* m_particles = nullptr;
};
