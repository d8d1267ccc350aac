#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

#include <array>
#include <functional>

namespace engine::ui {
class Image;
class Particles;
}  // namespace engine::ui

// One gem burst: 25 gems leave a point one after another and curve over to the counter along
// quadratic Bezier paths, on game time. The last one to land moves the burst's gems from pending
// into the balance at once.
class UIEffectGem : public engine::Behaviour {
public:
    static constexpr int kGemCount = 25;
    static constexpr float kInterval = 0.01f;

    std::array<engine::Ref<engine::ui::Image>, kGemCount> m_arrayGem;
    engine::Ref<engine::ui::Particles> m_particleArrive;
    int m_gem = 0;
    int m_landed = 0;

    // Scale of a gem at fraction u of its flight: it swells to 1.5 halfway, then shrinks to 0.8.
    static float ScaleAt(float u);
    // The point at fraction t of the curve from `a` through `control` to `b`.
    static engine::Vector2 Bezier(engine::Vector2 a, engine::Vector2 control, engine::Vector2 b, float t);

    void ShowEffect(int gemCount, engine::Vector2 startPosi, engine::Vector2 target,
                    std::function<void()> onCompletePopup, std::function<void()> onComplete);

private:
    void EnsureGems();
    engine::Routine Run(engine::Vector2 startPosi, engine::Vector2 target,
                        std::function<void()> onCompletePopup, std::function<void()> onComplete);
    engine::Routine Fly(int index, engine::Vector2 startPosi, engine::Vector2 target, bool last,
                        std::function<void()> onCompletePopup, std::function<void()> onComplete);
};
