#pragma once

#include "effects/GameEffect.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "tables/TableEnums.h"

#include <array>
#include <cstdint>
#include <functional>

class EffectParticles;

namespace engine {
class SoundCues;
}  // namespace engine

// A start item's icon flying onto the field at the level start: it stands at `from`, after 0.2 s
// swells 1 → 3 in 0.4 s, then flies to `to` in 0.5 s (x and depth linear, height easeOutCubic)
// while shrinking back to 1 (the sound "gemstoneLanding" as it lands), bounces once to 1.2 in
// 0.2 s, sparkles, calls onComplete and ends 1 s later. Parts: "Icon0".."Icon2" (laser, rocket,
// splash) and "Particles".
class EffectStartItem : public GameEffect {
public:
    // Where its sounds go; the effect manager (or the scene) hands on its own. Null: silent.
    engine::SoundCues* m_sound = nullptr;

    using OnComplete = std::function<void()>;
    static constexpr int kIconCount = 3;

    void Awake() override;
    // World points.
    void Play(START_ITEM_TYPE type, engine::Vector3 from, engine::Vector3 to, OnComplete onComplete);

    int shownIcon() const;

protected:
    void OnStop() override { m_onComplete = nullptr; }

private:
    engine::Routine Run(std::uint32_t token, engine::Vector3 from, engine::Vector3 to);
    void ShowIcon(int index);

    std::array<engine::Node*, kIconCount> m_icons{};
    EffectParticles* m_particles = nullptr;
    OnComplete m_onComplete;
};
