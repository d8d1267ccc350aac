#pragma once

#include "data/DataRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// One step of the level pass: its level, and the free (10 gems) and premium (100 gems) rewards
// as the buttons `free{index}` and `premium{index}`; a lock while the step is not reached.
class UIPassItem : public engine::Behaviour {
public:
    static constexpr int kFreeGems = 10;
    static constexpr int kPremiumGems = 100;
    static constexpr float kHeight = 130.0f;

    struct Reward {
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::ui::Image> pad;
        engine::Ref<engine::ui::Image> gem;
        engine::Ref<engine::ui::Text> amount;
        engine::Ref<engine::ui::Image> check;
        engine::Ref<engine::ui::Image> shine;
    };
    engine::Ref<engine::ui::Image> m_imgBack;
    engine::Ref<engine::ui::Text> m_textLevel;
    engine::Ref<engine::ui::Image> m_imgLock;
    Reward m_free;
    Reward m_premium;

    std::shared_ptr<PassData> data;
    int clearLevel = 0;  // the last cleared level, read when the popup opened

    void SetData(std::shared_ptr<PassData> step, int lastClearLevel);
    void Refresh();
    bool IsLocked() const { return !data || clearLevel < data->level; }
    bool IsCollected(bool isFree) const;

    void Update() override;

    static UIPassItem* Build(engine::Node* content);

private:
    void DrawReward(Reward& reward, bool isFree);
    float m_shineTime = 0.0f;
};
