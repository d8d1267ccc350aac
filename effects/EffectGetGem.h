#pragma once

#include "effects/GameEffect.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>

class EffectParticles;

namespace engine {
class SoundCues;
}  // namespace engine

// Gems flying from a destroyed gem brick to the gem counter: the effect swells once (scale 1 → 4
// → 1 in 0.5 s), flies a random small curve to the counter in 0.5 s, sparkles and bounces the gem
// (0.8 → 1 → 0.8 in 0.2 s) with the sound "gemstoneLanding", then calls onComplete and ends.
// Parts: "Gem" (the picture, scale 0.8) and "Particles". Stepped (by the effect manager when it
// made it).
class EffectGetGem : public GameEffect {
public:
    // Where its sounds go; the effect manager (or the scene) hands on its own. Null: silent.
    engine::SoundCues* m_sound = nullptr;

    using OnComplete = std::function<void()>;
    static constexpr float kGemScale = 0.8f;

    void Awake() override;
    // `from` and `to` in the parent's space (to keeps the effect's own depth).
    void Play(engine::Vector3 from, engine::Vector3 to, OnComplete onComplete);

protected:
    void OnStop() override { m_onComplete = nullptr; }
    void OnStep() override;

private:
    enum class PHASE { SWELL, FLY, LAND };
    void Land();

    engine::Node* m_gem = nullptr;
    EffectSteps::Path m_path;
    EffectSteps::Progress m_tween;
    engine::Vector3 m_from;
    engine::Vector3 m_to;
    PHASE m_phase = PHASE::SWELL;
    EffectParticles* m_particles = nullptr;
    OnComplete m_onComplete;
};
