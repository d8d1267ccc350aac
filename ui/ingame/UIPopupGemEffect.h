#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "ui/PopupBase.h"

#include <array>
#include <functional>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Image;
class Particles;
}  // namespace engine::ui
class UIGem;

// The gem rain: a handful of gems fall on the counter one after the other, on real time (it runs
// while the game is paused), and each one that lands moves its share of the pending gems into the
// balance. A remainder that does not divide stays pending until the next start credits it.
class UIPopupGemEffect : public PopupBase {
public:
    static constexpr int kRainCount = 8;
    static constexpr float kInterval = 0.05f;
    static constexpr float kFlySeconds = 0.6f;
    static constexpr float kEndWait = 0.6f;

    std::array<engine::Ref<engine::ui::Image>, kRainCount> m_arrayGem;
    engine::Ref<engine::ui::Particles> m_particleArrive;
    engine::Ref<engine::Node> m_rainRoot;
    engine::Ref<engine::Node> m_counterAnchor;
    engine::Ref<UIGem> m_gem;
    int m_effectCount = 0;

    // Gems each landing image credits for a reward of `gemCount`.
    static int Share(int gemCount) { return kRainCount > 0 ? gemCount / kRainCount : 0; }
    // Opacity of a flying gem at fraction u of its flight.
    static float Opacity(float u);

    void SetData(int gemCount, std::function<void()> onComplete);
    bool isRaining() const { return m_rain.IsRunning(); }

    void OnDisable() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    void EnsureCounter();
    engine::Routine Rain(int gemCount, std::function<void()> onComplete);
    engine::Routine Fly(int index, engine::Vector2 from, engine::Vector2 to, int share, bool last);
    engine::RoutineHandle m_rain;
};
