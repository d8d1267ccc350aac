#pragma once

#include "effects/GameEffect.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "field/FieldRecords.h"

#include <cstdint>
#include <functional>

namespace engine {
class SpriteRenderer;
}  // namespace engine

// A new laser item flying from the laser brick to its cell: the item picture flies a random small
// curve in 0.5 s while growing from scale 0.5 to 0.7; on arrival the sound "laserScatter", a snap
// to scale 1 in 0.1 s, then the effect ends and calls onComplete (the item appears). Part: "Item".
class EffectAddLaser : public GameEffect {
public:
    using OnComplete = std::function<void()>;
    static constexpr float kFlyTime = 0.5f;  // seconds
    static constexpr float kSnapTime = 0.1f;

    void Awake() override;
    void Play(BUFF_TYPE type, engine::Vector3 from, engine::Vector3 to, OnComplete onComplete);

    const std::string& picture() const;

protected:
    void OnStop() override { m_onComplete = nullptr; }

private:
    engine::Routine Run(std::uint32_t token, engine::Vector3 from, engine::Vector3 to);

    engine::SpriteRenderer* m_item = nullptr;
    OnComplete m_onComplete;
};
