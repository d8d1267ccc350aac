#pragma once

#include "effects/GameEffect.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <functional>

class EffectParticles;

// Gems flying from a destroyed gem brick to the gem counter: the effect swells once (scale 1 → 4
// → 1 in 0.5 s), flies a random small curve to the counter in 0.5 s, sparkles and bounces the gem
// (0.8 → 1 → 0.8 in 0.2 s) with the sound "gemstoneLanding", then calls onComplete and ends.
// Parts: "Gem" (the picture, scale 0.8) and "Particles".
class EffectGetGem : public GameEffect {
public:
    using OnComplete = std::function<void()>;
    static constexpr float kGemScale = 0.8f;

    void Awake() override;
    // `from` and `to` in the parent's space (to keeps the effect's own depth).
    void Play(engine::Vector3 from, engine::Vector3 to, OnComplete onComplete);

protected:
    void OnStop() override { m_onComplete = nullptr; }

private:
    engine::Routine Run(std::uint32_t token, engine::Vector3 from, engine::Vector3 to);

    engine::Node* m_gem = nullptr;
    EffectParticles* m_particles = nullptr;
    OnComplete m_onComplete;
};
