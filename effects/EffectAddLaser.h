#pragma once

#include "ingame/FieldRecords.h"

#include "effects/GameEffect.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>

namespace engine {
class SoundCues;
class SpriteRenderer;
}  // namespace engine

// A new laser item flying from the laser brick to its cell: the item picture flies a random small
// curve in 0.5 s while growing from scale 0.5 to 0.7; on arrival the sound "laserScatter", a snap
// to scale 1 in 0.1 s, then the effect ends and calls onComplete (the item appears). Part: "Item".
// Stepped (by the effect manager when it made it).
class EffectAddLaser : public GameEffect {
public:
    // Where its sounds go; the effect manager (or the scene) hands on its own. Null: silent.
    engine::SoundCues* m_sound = nullptr;

    using OnComplete = std::function<void()>;
    static constexpr float kFlyTime = 0.5f;  // seconds
    static constexpr float kSnapTime = 0.1f;

    void Awake() override;
    void Play(BUFF_TYPE type, engine::Vector3 from, engine::Vector3 to, OnComplete onComplete);

    const std::string& picture() const;

protected:
    void OnStop() override { m_onComplete = nullptr; }
    void OnStep() override;

private:
    enum class PHASE { FLY, SNAP };
    void StepGrow();
    void StepFlight();
    void StepSnap();

    engine::SpriteRenderer* m_item = nullptr;
    OnComplete m_onComplete;
    EffectSteps::Path m_path;
    EffectSteps::Progress m_grow;  // the growth while it flies
    EffectSteps::Progress m_tween;
    float m_z = 0.0f;
    PHASE m_phase = PHASE::FLY;
};
