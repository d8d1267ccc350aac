#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Particles;
class Text;
}  // namespace engine::ui

// The level bonus on the result: a gauge of first clears towards the next five, and a button that
// pays 20 gems once it is full (through the reward popup's gem rain).
class UIResultLevelBonus : public engine::Behaviour {
public:
    static constexpr float kGaugeWidth = 435.0f;
    static constexpr int kReward = 20;

    engine::Ref<engine::ui::Image> m_imgGauge;
    engine::Ref<engine::ui::Text> m_textGauge;
    engine::Ref<engine::ui::Text> m_textReward;
    engine::Ref<engine::Node> m_objAlert;
    engine::Ref<engine::Node> m_objLight;
    engine::Ref<engine::ui::Button> m_btnReward;

    // First clears not yet paid for (may be above five when bonuses were left unclaimed).
    static int Count();
    static float GaugeWidth(int count);

    void ChangeLevelGauge(int count);
    void ShowLevelClearEffect();
    void OnClickReward();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Fill(int k);
    engine::Event::Token m_rewardToken = 0;
    engine::Event::Token m_clickToken = 0;
};
