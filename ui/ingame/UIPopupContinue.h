#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/IAdsManager.h"
#include "ui/ButtonWires.h"
#include "ui/PopupBaseAnimation.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class GameManager;
class UIRadialFill;

// The continue offer after a loss: gems (at a price that rises with each gem continue of the
// attempt) or one rewarded ad remove the three lowest rows and play goes on; closing it, the back
// key once it is fully open, or the end of its countdown (on game time, so a pause holds it)
// gives the level up and the result follows.
class UIPopupContinue : public PopupBaseAnimation {
public:
    float m_maxTimer = 10.0f;

    engine::Ref<UIRadialFill> m_imgTimer;
    engine::Ref<engine::ui::Text> m_textTimer;
    engine::Ref<engine::ui::Text> m_textFail;
    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textExplain;
    engine::Ref<engine::ui::Button> m_btnGem;
    engine::Ref<engine::ui::Image> m_imgGem;
    engine::Ref<engine::ui::Text> m_textGem;
    engine::Ref<engine::ui::Button> m_btnAds;
    engine::Ref<engine::ui::Image> m_imgAds;
    engine::Ref<engine::ui::Text> m_textAds;
    engine::Ref<engine::Node> m_objNoAds;
    engine::Ref<engine::ui::Button> m_btnClose;
    engine::Ref<engine::ui::Text> m_textBalance;
    engine::Ref<engine::ui::Button> m_btnBalanceShop;

    // Gem price of the next gem continue; 0 when the five gem continues are used up.
    static int NextPrice();
    float timer() const { return m_timer; }
    bool isCounting() const { return m_isCounting; }
    // The number the countdown shows.
    int shownSeconds() const;

    void OnClickGem();
    void OnClickAds();
    void OnClickClose();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void AndroidBackKey() override;
    void AddButtonEvent() override;
    void RemoveButtonEvent() override;
    void OnCompleteCloseAniamtion() override;

    // The "UIPopupContinue" view template.
    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    GameManager* Round() const;
    int GemBalance() const;
    void SetTranslate();
    void RefreshBalance();
    void RefreshAdMarker();
    void CentreIconAndText(engine::ui::Image* icon, engine::ui::Text* text, float gap);
    void Decline();

    ButtonWires m_wires;
    float m_timer = 0.0f;
    int m_shownSeconds = -1;
    bool m_isCounting = false;
    bool m_isAdShowing = false;
    bool m_isDeclining = false;
    engine::Event::Token m_languageToken = 0;
    engine::Event::Token m_gemToken = 0;
    IAdsManager::Token m_adToken = 0;
};
