#pragma once

#include "effects/GameEffect.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

class EffectParticles;

// A flash that swells and fades, with an optional spray of dots: the forced explosion, the area
// blast, the missile hit and the key opening. Ends 1 s after it started. Parts: "Flash" (picture)
// and "Particles" (optional). Stepped from Update, so a burst takes nothing from the heap.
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
    void Update() override;
    void Play();

private:
    // Swells and fades the flash for a run `elapsed` seconds old.
    void ShowFlash(float elapsed);

    engine::Node* m_flash = nullptr;
    engine::SpriteRenderer* m_flashSprite = nullptr;
    EffectParticles* m_particles = nullptr;
    float m_elapsed = -1.0f;  // seconds the flash has shown; -1 once it is gone
};
