#pragma once

#include "ingame/FieldRecords.h"

#include "effects/GameEffect.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>

// The mark on a missile's target while the missile flies: a slowly turning, pulsing sight. It
// stays until the missile that owns it ends.
class EffectTarget : public GameEffect {
public:
    void Play();

protected:
    void OnStep() override;

private:
    EffectSteps::Progress m_pulse;
};

// A missile flying a random curved path from its cell to the target brick's centre at 4 field
// units per second, its nose turned along the path every frame. On arrival it calls onComplete with
// the target, then ends together with its target mark. Part: "Missile" (the picture, nose up).
// Stepped (by the effect manager when it made it, so missiles land in the order they set off).
class EffectMissile : public GameEffect {
public:
    using OnArrive = std::function<void(const std::shared_ptr<BaseBrickData>& target)>;
    static constexpr float kMoveSpeed = 4.0f;  // field units per second

    void Awake() override;
    // `from` and `to` in the parent's space; `mark` (may be null) is ended with the missile.
    void Play(engine::Vector3 from, engine::Vector3 to, std::shared_ptr<BaseBrickData> target,
              EffectTarget* mark, OnArrive onComplete);

    const std::shared_ptr<BaseBrickData>& target() const { return m_target; }
    EffectTarget* mark() const { return m_mark.Get(); }
    // Turn of the missile picture, degrees (0: nose up).
    float heading() const;

protected:
    void OnStop() override;
    void OnStep() override;

private:
    void Place(engine::Vector3 p);
    void Arrive();

    engine::Node* m_picture = nullptr;
    std::shared_ptr<BaseBrickData> m_target;
    engine::Ref<EffectTarget> m_mark;
    OnArrive m_onComplete;
    EffectSteps::Path m_path;
    EffectSteps::Progress m_flight;
    engine::Vector3 m_last;
    float m_z = 0.0f;
};
