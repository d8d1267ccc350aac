/*
 * Offers a lost round another chance, for gems or for a rewarded ad, while a countdown runs.
 * OnEnable resets the state and subscribes to language, gem and ad changes; Update drives the ring
 * and the number and declines when time is up. A paid or rewarded continue is handed to the
 * GameManager. A refusal goes through Decline, which closes the popup first and reports to the
 * round from OnCompleteCloseAniamtion. The flags m_isCounting, m_isAdShowing and m_isDeclining
 * keep these paths from overlapping.
 */
#include "ui/ingame/UIPopupContinue.h"

#include "art/ArtPaths.h"
#include "ingame/IngameData.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "progress/ControllerUser.h"
#include "round/GameManager.h"
#include "round/RoundHooks.h"
#include "round/SceneGame.h"
#include "services/AdManager.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TextFit.h"
#include "ui/TranslateKeys.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/ingame/RewardAd.h"
#include "ui/ingame/UIRadialFill.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Color;
using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;
namespace K = TranslateKeys;
using D = Data::Ingame;

namespace {

constexpr Vector2 kContinuePanelSize{640.0f, 900.0f};
// Shared by the gem and ad buttons, so the two offers have the same size.
constexpr Vector2 kWideButton{440.0f, 112.0f};
constexpr float kWarningSeconds = 3.0f;  // the ring turns red for the last seconds
const Color kRingColour = Color::White();
const Color kRingWarning = Color::FromHex(0xFF4D5E);
const Color kTimerText = Color::White();

void Show(const engine::Ref<eui::Button>& button, bool active) {
    if (eui::Button* b = button.Get()) {
        b->node()->SetActive(active);
    }
}

}  // namespace

// Looks up the price by the number of gem continues already used. An index outside the table gives
// 0, which callers read as "no gem offer": OnEnable hides the button and OnClickGem does nothing.
int UIPopupContinue::NextPrice() {
    if (D::continueGemCount < 0 || D::continueGemCount >= static_cast<int>(D::arrayContinueGem.size())) {
        return 0;
    }
    return D::arrayContinueGem[static_cast<std::size_t>(D::continueGemCount)];
}

// Rounds down, so with a limit of 10 seconds the number drops to 9 as soon as time starts to run
// and shows 0 during the last second. It never goes below 0.
int UIPopupContinue::shownSeconds() const {
    return std::max(0, static_cast<int>(std::floor(m_maxTimer - m_timer)));
}

// Looks the round up on each call instead of keeping a pointer. The result is null outside a tree
// or a round, so callers have to check it.
GameManager* UIPopupContinue::Round() const {
    return tree() ? SceneGame::Find(*tree()).gameManager : nullptr;
}

int UIPopupContinue::GemBalance() const {
    // The round's own hook; an offer outside a round shows the saved balance.
    const GameManager* round = Round();
    if (!round) {
        return RoundHooks::SavedGemBalance();
    }
    const RoundHooks& hooks = round->Hooks();
    // A round without this hook counts as having no gems.
    return hooks.gemBalance ? hooks.gemBalance() : 0;
}

void UIPopupContinue::OnEnable() {
    PopupBaseAnimation::OnEnable();
    SoundManager::Cues().Play("death");
    // The callbacks hold this reference and check it on each call, so they do nothing once it no
    // longer yields a popup.
    engine::Ref<UIPopupContinue> self(this);
    m_languageToken = Controller::Setting::m_eventChangeLanguage.Add([self] {
        if (UIPopupContinue* p = self.Get()) {
            p->SetTranslate();
        }
    });
    m_gemToken = Controller::User::m_eventChangeGem.Add([self] {
        if (UIPopupContinue* p = self.Get()) {
            p->RefreshBalance();
        }
    });
    m_adToken = AdManager::Instance().AddEventChangeRewardState([self](REWARD_AD_STATE) {
        if (UIPopupContinue* p = self.Get()) {
            p->RefreshAdMarker();
        }
    });
    // A popup that is enabled again starts with a full countdown and without flags from its last
    // use.
    m_timer = 0.0f;
    m_isCounting = true;
    m_isAdShowing = false;
    m_isDeclining = false;
    // After the fifth gem continue only the ad is left to offer.
    Show(m_btnGem, NextPrice() > 0);
    Show(m_btnAds, D::isEnableContinueAds);
    SetTranslate();
    RefreshBalance();
    RefreshAdMarker();
    if (UIRadialFill* ring = m_imgTimer.Get()) {
        ring->fillAmount = 1.0f;
        ring->color = kRingColour;
    }
    if (eui::Text* t = m_textTimer.Get()) {
        // The number and its text are set together, because Update rewrites the text only when the
        // number differs from m_shownSeconds.
        m_shownSeconds = shownSeconds();
        t->SetText(std::to_string(m_shownSeconds));
        t->color = kTimerText;
    }
}

void UIPopupContinue::OnDisable() {
    m_isCounting = false;
    Controller::Setting::m_eventChangeLanguage.Remove(m_languageToken);
    Controller::User::m_eventChangeGem.Remove(m_gemToken);
    // Asks whether the ad manager exists before calling Instance(), so disabling the popup does
    // not rely on it still being there.
    if (AdManager::HasInstance()) {
        AdManager::Instance().RemoveEventChangeRewardState(m_adToken);
    }
    m_languageToken = m_gemToken = 0;
    m_adToken = 0;
    RemoveButtonEvent();
    PopupBaseAnimation::OnDisable();
}

void UIPopupContinue::Update() {
    // A full-screen ad holds the countdown: the player is busy earning the continue.
    if (!m_isCounting || m_isAdShowing) {
        return;
    }
    UIRadialFill* ring = m_imgTimer.Get();
    // Time is checked before it is advanced, so the empty ring is set in one Update and the offer
    // is declined in the next.
    if (m_timer >= m_maxTimer) {
        if (ring) {
            ring->fillAmount = 0.0f;
        }
        Decline();
        return;
    }
    if (eui::Text* t = m_textTimer.Get()) {
        // Written only when the number changes: no text is rebuilt in between.
        if (const int shown = shownSeconds(); shown != m_shownSeconds) {
            m_shownSeconds = shown;
            t->SetText(std::to_string(shown));
        }
        // With a limit of 10 seconds the red begins once 7 have passed.
        t->color = m_maxTimer - m_timer <= kWarningSeconds ? kRingWarning : kTimerText;
    }
    m_timer += engine::Time::deltaTime();
    if (ring) {
        // The last step can carry the timer past the limit, so the fill is held at 0.
        ring->fillAmount = std::max(0.0f, (m_maxTimer - m_timer) / m_maxTimer);
        ring->color = m_maxTimer - m_timer <= kWarningSeconds ? kRingWarning : kRingColour;
    }
}

// Sets the texts first, then fits each to its label, and centres the button pairs last, because
// the centring measures the finished text.
void UIPopupContinue::SetTranslate() {
    IngameText::Set(m_textTitle.Get(), K::kContinueTitle);
    if (eui::Text* t = m_textTitle.Get()) {
        TextFit::Fit(*t, 44.0f, 28.0f);
    }
    IngameText::Set(m_textFail.Get(), K::kContinueFail);
    if (eui::Text* t = m_textFail.Get()) {
        TextFit::Fit(*t, 56.0f, 32.0f);
    }
    IngameText::Set(m_textExplain.Get(), K::kContinueExplain);
    if (eui::Text* t = m_textExplain.Get()) {
        TextFit::Fit(*t, 30.0f, 20.0f);
    }
    // The price is written here too, although it does not depend on the language, so OnEnable
    // needs no separate call for it.
    IngameText::SetRaw(m_textGem.Get(), std::to_string(NextPrice()));
    IngameText::Set(m_textAds.Get(), K::kFree);
    if (eui::Text* t = m_textAds.Get()) {
        TextFit::Fit(*t, 40.0f, 22.0f);
    }
    CentreIconAndText(m_imgGem.Get(), m_textGem.Get(), 3.0f);
    CentreIconAndText(m_imgAds.Get(), m_textAds.Get(), 5.0f);
}

// The icon and its text sit side by side, the pair centred on the button.
void UIPopupContinue::CentreIconAndText(eui::Image* icon, eui::Text* text, float gap) {
    if (!icon || !text) {
        return;
    }
    // The text counts with its drawn width, but no more than its box, so an overlong word cannot
    // push the icon off the button.
    const float textWidth = std::min(text->rectTransform()->size().x, text->preferredWidth());
    const float iconWidth = icon->rectTransform()->size().x;
    // Each part moves by half the other's width plus the gap. With an icon of 56, a text of 100
    // and a gap of 3, the icon goes to -53 and the text to 31: the pair spans -81 to 81, with
    // twice the gap, 6, between them.
    const float shift = iconWidth * 0.5f + gap;
    icon->rectTransform()->SetAnchoredPosition({-(textWidth * 0.5f) - gap, 0.0f});
    text->rectTransform()->SetAnchoredPosition({shift, 0.0f});
}

void UIPopupContinue::RefreshBalance() {
    IngameText::SetRaw(m_textBalance.Get(), std::to_string(GemBalance()));
}

void UIPopupContinue::RefreshAdMarker() {
    if (Node* marker = m_objNoAds.Get()) {
        // The marker shows in any state but a loaded ad. It is only a sign; the button itself
        // stays active.
        const bool loaded = AdManager::Instance().GetRewardState() == REWARD_AD_STATE::LOAD_SUCCESS;
        marker->SetActive(!loaded);
    }
}

void UIPopupContinue::OnClickGem() {
    // Taps are ignored while the popup is still opening, and once a refusal is under way.
    if (!IsOpenComplete() || m_isDeclining) {
        return;
    }
    const int price = NextPrice();
    const int balance = GemBalance();
    // Tested before the balance, since a price of 0 would otherwise pass as affordable.
    if (price <= 0) {
        return;
    }
    if (balance < price) {
        // Short of gems: the shop opens over the offer, and the countdown keeps running.
        IngameLayout::OpenOrNotice("UIPopupShop", K::kShop);
        return;
    }
    if (GameManager* round = Round()) {
        // The countdown stops before the round is asked, so it cannot run out and decline an offer
        // that was just accepted.
        m_isCounting = false;
        if (!round->ContinueByGems()) {
            m_isCounting = true;  // the round refused (no longer lost): the offer stands
        }
    }
}

void UIPopupContinue::OnClickAds() {
    // The ad flag blocks a second tap while an ad is already being shown.
    if (!IsOpenComplete() || m_isDeclining || m_isAdShowing) {
        return;
    }
    // A close without the reward clears the flag and the countdown goes on.
    ShowRewardAdFor(this, &UIPopupContinue::m_isAdShowing, [](UIPopupContinue& p) {
        // Runs once the reward is earned. The round is looked up at that moment, not when the ad
        // was started.
        if (GameManager* round = p.Round()) {
            p.m_isCounting = false;
            round->ContinueByAds();
        }
    });
}

void UIPopupContinue::OnClickClose() {
    if (IsOpenComplete()) {
        Decline();
    }
}

void UIPopupContinue::AndroidBackKey() {
    // The back key follows the same rule as the close button: it does nothing until the popup is
    // fully open.
    OnClickClose();
}

// Shared by the timeout and the close button. The first call wins; the flag makes later ones
// return.
void UIPopupContinue::Decline() {
    if (m_isDeclining) {
        return;
    }
    m_isDeclining = true;
    m_isCounting = false;
    // An open or opening popup only starts to close here, and OnCompleteCloseAniamtion reports the
    // refusal. In any other state the round is told at once.
    if (popupState == POPUP_ANIMATION_STATE::OPEN_COMPLETE ||
        popupState == POPUP_ANIMATION_STATE::OPEN_PLAYING_ANIMATION) {
        Close();  // the result follows once the popup has gone
        return;
    }
    if (GameManager* round = Round()) {
        round->DeclineContinue();
    }
}

void UIPopupContinue::OnCompleteCloseAniamtion() {
    // Read before the base handler runs, so the decision does not depend on what that handler
    // changes.
    const bool declined = m_isDeclining;
    PopupBaseAnimation::OnCompleteCloseAniamtion();
    if (!declined) {
        return;
    }
    // The refusal counts only if the round is still in the DIE state when the popup has gone.
    if (GameManager* round = Round(); round && D::m_state == GAME_STATE::DIE) {
        round->DeclineContinue();
    }
}

void UIPopupContinue::AddButtonEvent() {
    // Clearing first means a repeated call does not wire a button twice, which would run its
    // handler twice per tap.
    RemoveButtonEvent();
    m_wires.Add(this, m_btnGem, &UIPopupContinue::OnClickGem);
    m_wires.Add(this, m_btnAds, &UIPopupContinue::OnClickAds);
    m_wires.Add(this, m_btnClose, &UIPopupContinue::OnClickClose);
    m_wires.Add(m_btnBalanceShop, [] { IngameLayout::OpenOrNotice("UIPopupShop", K::kShop); });
}

void UIPopupContinue::RemoveButtonEvent() {
    m_wires.Clear();
}

// The name given here has to match the one used to open the popup.
void UIPopupContinue::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupContinue", &UIPopupContinue::Build);
}

Node* UIPopupContinue::Build(engine::SceneTree& tree, Node* parent) {
    // The gem counter stands above the panel.
    IngamePopupFrame frame =
        IngamePopupFrame::Build(tree, parent, "UIPopupContinue", kContinuePanelSize, true, 220.0f);
    Node* p = frame.panel;
    // The references stored on the view from here on are the ones OnEnable, Update and
    // SetTranslate work with; those methods check them for null.
    auto* view = frame.root->AddBehaviour<UIPopupContinue>();
    view->m_textTitle = frame.title;
    view->m_btnClose = frame.AddCloseButton("close");

    // The player's gems, with the way to the shop.
    eui::Image* counter = SceneLayout::Panel(p, "Gems", {0.0f, kContinuePanelSize.y * 0.5f + 110.0f},
                                             {260.0f, 76.0f}, ArtPaths::UI::kGemCounter);
    // Decorations do not take touches, so they cannot cover a button. The plus image below keeps
    // its touch handling because it becomes the shop button.
    counter->raycastTarget = false;
    SceneLayout::Panel(counter->node(), "Icon", {-96.0f, 0.0f}, {52.0f, 52.0f}, ArtPaths::Field::kGem)
        ->raycastTarget = false;
    eui::Text* balance = SceneLayout::Label(counter->node(), "Count", {4.0f, 0.0f}, {140.0f, 56.0f}, "0",
                                            34.0f, Color::White(), true);
    balance->wrap = false;
    view->m_textBalance = balance;
    eui::Image* plus = SceneLayout::Panel(counter->node(), "shop", {112.0f, 0.0f}, {60.0f, 60.0f},
                                          ArtPaths::UI::kButtonRound);
    SceneLayout::Panel(plus->node(), "Icon", {}, {34.0f, 34.0f}, ArtPaths::UI::kIconPlus)->raycastTarget =
        false;
    view->m_btnBalanceShop = plus->node()->AddBehaviour<eui::Button>();

    eui::Text* fail = SceneLayout::Label(p, "Fail", {0.0f, 300.0f}, {520.0f, 80.0f}, "", 56.0f,
                                         Color::FromHex(0xFF6B78), true);
    fail->wrap = false;
    view->m_textFail = fail;

    SceneLayout::Panel(p, "TimerTrack", {0.0f, 110.0f}, {250.0f, 250.0f}, ArtPaths::Popup::kCountdownTrack)
        ->raycastTarget = false;
    Node* ringNode = eui::CreateRectNode(p, "Timer", {0.0f, 110.0f}, {250.0f, 250.0f});
    // The ring has the same centre and size as the track beneath it, so the track shows through
    // where the ring has emptied.
    auto* ring = ringNode->AddBehaviour<UIRadialFill>();
    ring->sprite = ArtPaths::Popup::kCountdownRing;
    ring->raycastTarget = false;
    view->m_imgTimer = ring;
    // The "10" only fills the label until OnEnable writes the real number of seconds.
    eui::Text* seconds = SceneLayout::Label(p, "TimerText", {0.0f, 112.0f}, {160.0f, 120.0f}, "10", 96.0f,
                                            Color::White(), true);
    seconds->wrap = false;
    view->m_textTimer = seconds;

    view->m_textExplain = SceneLayout::Label(p, "Explain", {0.0f, -70.0f}, {540.0f, 100.0f}, "", 30.0f,
                                             Color::FromHex(0xD8DBF5));

    eui::Text* price = nullptr;
    eui::Button* gem = SceneLayout::ButtonWithLabel(p, "gem", {0.0f, -205.0f}, kWideButton,
                                                    ArtPaths::UI::kButtonPrimary, "", &price);
    // This width is also the upper limit CentreIconAndText uses for the price.
    eui::RectOf(price->node())->SetSize({300.0f, 80.0f});
    price->fontSize = 44.0f;
    price->wrap = false;
    view->m_btnGem = gem;
    view->m_textGem = price;
    eui::Image* gemIcon = SceneLayout::Panel(gem->node(), "Icon", {}, {56.0f, 56.0f}, ArtPaths::Field::kGem);
    gemIcon->raycastTarget = false;
    view->m_imgGem = gemIcon;

    eui::Text* free = nullptr;
    eui::Button* ad = SceneLayout::ButtonWithLabel(p, "ad", {0.0f, -335.0f}, kWideButton,
                                                   ArtPaths::Popup::kButtonAd, "", &free);
    eui::RectOf(free->node())->SetSize({300.0f, 80.0f});
    free->fontSize = 40.0f;
    free->wrap = false;
    // Dark text for the ad button, unlike the white used for the counter and the timer.
    free->color = Color::FromHex(0x0C3B1F);
    view->m_btnAds = ad;
    view->m_textAds = free;
    eui::Image* adIcon = SceneLayout::Panel(ad->node(), "Icon", {}, {60.0f, 60.0f}, ArtPaths::UI::kIconAd);
    adIcon->raycastTarget = false;
    view->m_imgAds = adIcon;
    // A child of the ad icon, so it moves along when CentreIconAndText shifts the icon.
    eui::Image* noAd =
        SceneLayout::Panel(adIcon->node(), "NoAd", {22.0f, 20.0f}, {34.0f, 34.0f}, ArtPaths::UI::kNoAd);
    noAd->raycastTarget = false;
    view->m_objNoAds = noAd->node();

    frame.AddAnimation();
    return frame.root;
}
