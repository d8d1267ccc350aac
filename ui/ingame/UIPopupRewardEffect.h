/*
 * Holds the state of the gem reward popup between three moments: SetData stores the amount and the
 * callback, the end of the rain sets m_rainDone and starts the fades, and the receive press
 * consumes the callback.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "tables/TableEnums.h"
#include "ui/PopupBaseAnimation.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
class UIGem;

// A reward granted into the pending gems, shown big; once open it rains the gems onto its counter
// and then offers its receive button.
class UIPopupRewardEffect : public PopupBaseAnimation {
public:
    REWARD_TYPE m_type = REWARD_TYPE::GEM;
    int m_rewardCount = 0;
    // From 2 upwards the receive button fades in one second later than the ad group.
    int m_multiple = 0;
    std::string m_analyticsKey;
    // Emptied before it is called, so it runs at most once per SetData; it may be empty.
    std::function<void()> m_actionReceive;

    engine::Ref<engine::ui::CanvasGroup> m_groupReceive;
    engine::Ref<engine::ui::CanvasGroup> m_groupAds;
    engine::Ref<engine::ui::Button> m_btnReceive;
    engine::Ref<engine::ui::Button> m_btnAds;
    engine::Ref<engine::Node> m_objNoAds;
    engine::Ref<engine::ui::Image> m_imgReward;
    engine::Ref<engine::ui::Text> m_textCount;
    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textReceive;
    engine::Ref<engine::ui::Text> m_textAds;
    engine::Ref<engine::Node> m_counterAnchor;
    engine::Ref<UIGem> m_gem;

    // Call it before the open animation completes; it also resets the fade groups. The index and
    // multiple arguments are ignored, and analytics is sent only when sendAnalytice is true.
    void SetData(REWARD_TYPE type, int count, const std::string& analyticsKey, bool sendAnalytice, int index,
                 int multiple, std::function<void()> actionOK);
    bool isRainDone() const { return m_rainDone; }

    void OnEnable() override;
    void OnDisable() override;
    void OnCompleteOpenAniamtion() override;
    void AndroidBackKey() override;
    void AddButtonEvent() override;
    void RemoveButtonEvent() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    void SetTranslate();
    void OnClickReceive();
    void OnRainComplete();
    engine::Routine Fade(engine::ui::CanvasGroup* group, float delay);

    engine::Event::Token m_languageToken = 0;
    // Zero means that no click handler is registered.
    engine::Event::Token m_receiveToken = 0;
    bool m_rainDone = false;
};
