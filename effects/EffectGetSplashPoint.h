#pragma once

#include "effects/GameEffect.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>

namespace engine {
class SoundCues;
}  // namespace engine

// A splash-energy point flying to the splash gauge: it swells from scale 1 to 2 in 0.3 s, then
// moves to the gauge at 20 field units per second while shrinking back to 1 over the same time;
// on arrival the sound "energyGathering", onComplete, and the effect ends. Part: "Point". Stepped
// (by the effect manager when it made it).
class EffectGetSplashPoint : public GameEffect {
public:
    // Where its sounds go; the effect manager (or the scene) hands on its own. Null: silent.
    engine::SoundCues* m_sound = nullptr;

    using OnComplete = std::function<void()>;
    static constexpr float kSwellTime = 0.3f;   // seconds
    static constexpr float kMoveSpeed = 20.0f;  // field units per second

    void Play(engine::Vector3 from, engine::Vector3 to, OnComplete onComplete);

protected:
    void OnStop() override { m_onComplete = nullptr; }
    void OnStep() override;

private:
    enum class PHASE { SWELL, MOVE };

    OnComplete m_onComplete;
    EffectSteps::Progress m_swell;  // also the shrink while it moves
    EffectSteps::Progress m_move;
    engine::Vector3 m_from;
    engine::Vector3 m_to;
    PHASE m_phase = PHASE::SWELL;
};
