/*
 * Shows a granted gem amount and holds back the receive button until the gem rain has finished.
 * SetData fills the view and makes both button groups transparent; when the open animation ends, a
 * UIPopupGemEffect is opened with the same count, and its completion callback starts the fades.
 * Pressing receive, or the back key, runs the stored callback once and closes the popup. SetData
 * has to run before the open animation completes, because the rain is given the count it stores.
 */
#include "ui/ingame/UIPopupRewardEffect.h"

#include "art/ArtPaths.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TextFit.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/ingame/UIBurst.h"
#include "ui/ingame/UIGem.h"
#include "ui/ingame/UIPopupGemEffect.h"

#include <algorithm>
#include <string>

using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;
namespace K = TranslateKeys;

namespace {
constexpr Vector2 kRewardPanelSize{600.0f, 620.0f};
}

void UIPopupRewardEffect::OnEnable() {
    PopupBaseAnimation::OnEnable();
    SoundManager::Cues().Play("rewardPopup");
    engine::Ref<UIPopupRewardEffect> self(this);
    // The callback holds a Ref and checks it on each call rather than capturing a bare this, so a
    // language change that finds no popup does nothing.
    m_languageToken = Controller::Setting::m_eventChangeLanguage.Add([self] {
        if (UIPopupRewardEffect* p = self.Get()) {
            p->SetTranslate();
        }
    });
    // The counter is created on the first enable and kept in m_gem, so showing the popup again
    // doesn't stack a second one on the anchor.
    if (!m_gem.Get() && m_counterAnchor.Get()) {
        m_gem = UIGem::Create(*tree(), m_counterAnchor.Get(), {});
    }
    if (UIGem* g = m_gem.Get()) {
        g->SetShopButton(false);
    }
    // The marker shows in every state except LOAD_SUCCESS. The state is read only here, so an ad
    // that finishes loading later doesn't change the marker until the next enable.
    if (Node* marker = m_objNoAds.Get()) {
        marker->SetActive(AdManager::Instance().GetRewardState() != REWARD_AD_STATE::LOAD_SUCCESS);
    }
    m_rainDone = false;
}

void UIPopupRewardEffect::OnDisable() {
    Controller::Setting::m_eventChangeLanguage.Remove(m_languageToken);
    m_languageToken = 0;
    RemoveButtonEvent();
    PopupBaseAnimation::OnDisable();
}

void UIPopupRewardEffect::SetData(REWARD_TYPE type, int count, const std::string& analyticsKey,
                                  bool sendAnalytice, int index, int multiple,
                                  std::function<void()> actionOK) {
    (void)index;
    (void)multiple;  // the gem reward has no ad multiple
    m_analyticsKey = analyticsKey;
    m_actionReceive = std::move(actionOK);
    m_type = type;
    m_rewardCount = count;
    m_multiple = 0;
    // Zero alpha is also what blocks the receive button: OnClickReceive refuses a press until its
    // group is back at 1.
    if (eui::CanvasGroup* g = m_groupReceive.Get()) {
        g->alpha = 0.0f;
    }
    if (eui::CanvasGroup* g = m_groupAds.Get()) {
        g->alpha = 0.0f;
    }
    if (eui::Button* b = m_btnAds.Get()) {
        b->node()->SetActive(false);
    }
    if (eui::Image* img = m_imgReward.Get()) {
        img->SetSprite(ArtPaths::Field::kGem);
        img->node()->SetLocalScale(engine::Vector3::One());
    }
    IngameText::SetRaw(m_textCount.Get(), std::to_string(count));
    SetTranslate();
    if (sendAnalytice) {
        AnalyticsManager::Instance().GetGem(analyticsKey, std::to_string(count));
    }
}

void UIPopupRewardEffect::SetTranslate() {
    IngameText::Set(m_textTitle.Get(), K::kRewardTitle);
    if (eui::Text* t = m_textTitle.Get()) {
        TextFit::Fit(*t, 44.0f, 28.0f);
    }
    IngameText::Set(m_textReceive.Get(), K::kOK);
    const std::string ad =
        engine::Format("{0} x{1}", TranslateManager::Instance().GetTranslateText(K::kAdBonus), m_multiple);
    IngameText::SetRaw(m_textAds.Get(), ad);
}

void UIPopupRewardEffect::OnCompleteOpenAniamtion() {
    PopupBaseAnimation::OnCompleteOpenAniamtion();
    UIManager* ui = UIManager::Instance();
    UIPopupGemEffect* rain = ui ? ui->OpenPopup<UIPopupGemEffect>(0.0f, false, false) : nullptr;
    // Without a UIManager or a rain popup there is no callback to wait for, so the next step
    // starts at once; otherwise the receive group would stay at alpha 0 and refuse every press.
    if (!rain) {
        OnRainComplete();
        return;
    }
    engine::Ref<UIPopupRewardEffect> self(this);
    rain->SetData(m_rewardCount, [self] {
        if (UIPopupRewardEffect* p = self.Get()) {
            p->OnRainComplete();
        }
    });
}

void UIPopupRewardEffect::OnRainComplete() {
    m_rainDone = true;
    StartRoutine(Fade(m_groupAds.Get(), 0.0f));
    // A multiple of 2 or more holds the receive button back by one second after the ad group
    // starts to fade. SetData stores 0, so after it both fades begin together.
    StartRoutine(Fade(m_groupReceive.Get(), m_multiple >= 2 ? 1.0f : 0.0f));
}

// Raises the group's alpha from 0 to 1 over 0.3 seconds of unscaled time, after an optional delay;
// at t = 0.15 alpha is 0.5. A missing group ends the routine at once.
engine::Routine UIPopupRewardEffect::Fade(eui::CanvasGroup* group, float delay) {
    if (!group) {
        co_return;
    }
    if (delay > 0.0f) {
        co_await engine::WaitForSecondsRealtime(delay);
    }
    float t = 0.0f;
    while (t < 0.3f) {
        group->alpha = std::min(1.0f, t / 0.3f);
        co_await engine::NextFrame();
        t += engine::Time::unscaledDeltaTime();
    }
    // The last alpha written in the loop is still below 1, so the exact 1 is set here.
    // OnClickReceive compares against 1.0f and would refuse every press without it.
    group->alpha = 1.0f;
}

void UIPopupRewardEffect::OnClickReceive() {
    const eui::CanvasGroup* g = m_groupReceive.Get();
    if (!IsOpenComplete() || (g && g->alpha < 1.0f)) {
        return;  // a group is live only at full opacity
    }
    if (m_actionReceive) {
        // The callback is moved out and the member cleared before the call, so a second press
        // while the popup closes, or a call back into this method from the action, finds it empty.
        // The explicit nullptr is needed because a moved-from std::function has an unspecified
        // value.
        auto action = std::move(m_actionReceive);
        m_actionReceive = nullptr;
        action();
    }
    Close();
}

void UIPopupRewardEffect::AndroidBackKey() {
    OnClickReceive();
}

void UIPopupRewardEffect::AddButtonEvent() {
    // Dropping the old handler first keeps a repeated call from registering two, which would call
    // OnClickReceive twice per press.
    RemoveButtonEvent();
    engine::Ref<UIPopupRewardEffect> self(this);
    if (eui::Button* b = m_btnReceive.Get()) {
        m_receiveToken = b->onClick.Add([self] {
            if (UIPopupRewardEffect* p = self.Get()) {
                p->OnClickReceive();
            }
        });
    }
}

void UIPopupRewardEffect::RemoveButtonEvent() {
    if (eui::Button* b = m_btnReceive.Get(); b && m_receiveToken) {
        b->onClick.Remove(m_receiveToken);
    }
    m_receiveToken = 0;
}

void UIPopupRewardEffect::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupRewardEffect", &UIPopupRewardEffect::Build);
}

Node* UIPopupRewardEffect::Build(engine::SceneTree& tree, Node* parent) {
    IngamePopupFrame frame =
        IngamePopupFrame::Build(tree, parent, "UIPopupRewardEffect", kRewardPanelSize, true, 200.0f);
    Node* p = frame.panel;
    auto* view = frame.root->AddBehaviour<UIPopupRewardEffect>();
    view->m_textTitle = frame.title;
    // Half the panel height is 310, so the counter sits at y = 420, 110 beyond the panel's half
    // height.
    view->m_counterAnchor =
        eui::CreateRectNode(p, "Counter", {0.0f, kRewardPanelSize.y * 0.5f + 110.0f}, {260.0f, 76.0f});

    SceneLayout::Panel(p, "Glow", {0.0f, 80.0f}, {360.0f, 360.0f}, ArtPaths::UI::kRewardBurst)
        ->raycastTarget = false;
    eui::Image* reward =
        SceneLayout::Panel(p, "Reward", {0.0f, 80.0f}, {150.0f, 150.0f}, ArtPaths::Field::kGem);
    reward->raycastTarget = false;
    view->m_imgReward = reward;
    eui::Text* count = SceneLayout::Label(p, "Count", {0.0f, -60.0f}, {300.0f, 80.0f}, "0", 64.0f,
                                          engine::Color::FromHex(0x3DF0FF), true);
    count->wrap = false;
    view->m_textCount = count;

    Node* receive = eui::CreateRectNode(p, "Receive", {0.0f, -200.0f}, {400.0f, 110.0f});
    view->m_groupReceive = receive->AddBehaviour<eui::CanvasGroup>();
    eui::Text* ok = nullptr;
    view->m_btnReceive = SceneLayout::ButtonWithLabel(receive, "receive", {}, {360.0f, 104.0f},
                                                      ArtPaths::UI::kButtonPrimary, "", &ok);
    ok->fontSize = 44.0f;
    ok->color = engine::Color::FromHex(0x3A1E05);
    view->m_textReceive = ok;

    Node* ads = eui::CreateRectNode(p, "Ads", {0.0f, -320.0f}, {400.0f, 100.0f});
    view->m_groupAds = ads->AddBehaviour<eui::CanvasGroup>();
    eui::Text* adText = nullptr;
    view->m_btnAds =
        SceneLayout::ButtonWithLabel(ads, "ad", {}, {320.0f, 96.0f}, ArtPaths::Popup::kButtonAd, "", &adText);
    view->m_textAds = adText;
    eui::Image* noAd = SceneLayout::Panel(view->m_btnAds->node(), "NoAd", {-130.0f, 24.0f}, {34.0f, 34.0f},
                                          ArtPaths::UI::kNoAd);
    noAd->raycastTarget = false;
    view->m_objNoAds = noAd->node();
    frame.AddAnimation();
    return frame.root;
}
