/*
 * Builds the bar along the bottom edge and keeps it in step with the round. Build makes the whole
 * tree under an inactive root; activating the root runs OnEnable, which subscribes to the events
 * and then reads the current state once. After that, state events switch between the two groups,
 * Update runs their entrance and turns keys into button presses, and the click handlers pass
 * splash, undo and retrieve on to the controllers and the round. SetGroup starts and stops the
 * entrance clocks m_readyShowing and m_shotShowing, and Update advances them.
 */
#include "ui/ingame/UIIngameBottom.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerLevel.h"
#include "progress/ControllerSetting.h"
#include "progress/ControllerUser.h"
#include "round/AttemptRecorder.h"
#include "round/GameManager.h"
#include "save/SaveRecords.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "tables/ConstData.h"
#include "ui/SoundManager.h"
#include "ui/TranslateKeys.h"
#include "ui/UIManager.h"
#include "ui/UIPopupNotice.h"
#include "ui/ingame/IngameKeys.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/UIIngameItem.h"

#include <algorithm>
#include <cmath>

namespace eui = engine::ui;
using engine::Node;
using engine::Vector2;
namespace L = IngameLayout;

namespace {

// The gauge is 285 wide, so its left edge lies at -142.5 and the fill starts 10 units inside it. A
// full fill of 265 ends at 132.5, which leaves the same 10 on the right.
constexpr float kSplashGaugeLeft = -132.5f;
constexpr float kEntranceRise = 30.0f;  // canvas units the groups rise while they fade in

Node* Group(Node* parent, const char* name) {
    Node* n = eui::CreateStretchNode(parent, name);
    return n;
}

// Hands the new text back through `label`, so the caller can keep it for translation. Inside the
// 250 wide button the icon covers x -114 to -50 and the label -43 to 107; a wider label would run
// into the icon.
eui::Button* WideButton(Node* parent, const char* name, float x, const char* back, const char* icon,
                        eui::Text*& label, engine::Color textColor) {
    eui::Button* b = L::IconButton(parent, name, {x, 0.0f}, {250.0f, 104.0f}, back, nullptr, {});
    L::Picture(b->node(), "Icon", {-82.0f, 2.0f}, {64.0f, 64.0f}, icon);
    label = L::Label(b->node(), "Label", {32.0f, 4.0f}, {150.0f, 48.0f}, 36.0f, textColor);
    return b;
}

// Decides both the ad badge and which way OnClickSplash goes, so the two agree. A missing level or
// one without save data counts as no ad offer.
bool LevelOffersAdSplash() {
    const auto level = Data::Level::GetLevelData(Data::Ingame::level);
    return level && level->saveData && level->saveData->enableAdsSplash;
}

}  // namespace

// The order matters: OnEnable hooks a click handler only onto buttons that are already set, and
// BindItems passes m_gameManager on to the items. Both must therefore be in place before the root
// is activated at the end.
UIIngameBottom* UIIngameBottom::Build(Node* parent, GameManager* gameManager) {
    Node* root = eui::CreateRectNode(parent, kName, {}, {0.0f, kBarHeight}, {0.5f, 0.0f}, {0.5f, 0.0f});
    // Anchoring to both bottom corners makes the width follow the parent. The size delta of 0 then
    // adds nothing to that width, while the height stays kBarHeight.
    eui::RectOf(root)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    eui::RectOf(root)->SetSizeDelta({0.0f, kBarHeight});
    root->SetActive(false);  // wakes once whole
    auto* bottom = root->AddBehaviour<UIIngameBottom>();
    bottom->m_gameManager = gameManager;
    eui::Image* bar = L::Picture(root, "Bar", {}, {750.0f, kBarHeight}, ArtPaths::UI::kBottomBar);
    eui::RectOf(bar->node())->Stretch();
    bar->raycastTarget = true;  // a press on the bar never aims

    // Ready group: items left, the splash gauge and button right.
    Node* ready = Group(root, "Ready");
    bottom->m_groupReady = ready->AddBehaviour<eui::CanvasGroup>();
    Node* items = eui::CreateRectNode(ready, "Items", {0.0f, 6.0f}, {0.0f, 0.0f}, {0.0f, 0.5f});
    // Slot centres fall at x 88 and 224. The item buttons are 116 wide, so 20 units stay free
    // between them. The order in m_items is also the order of the item keys in PressKeys.
    for (std::size_t k = 0; k < 2; ++k) {
        const float x = 88.0f + 136.0f * static_cast<float>(k);
        bottom->m_items.push_back(UIIngameItem::Build(items, "item" + std::to_string(k), {x, 0.0f}));
    }

    Node* splashArea = eui::CreateRectNode(ready, "SplashArea", {-80.0f, 6.0f}, {0.0f, 0.0f}, {1.0f, 0.5f});
    Node* gauge = eui::CreateRectNode(splashArea, "SplashGauge", {-224.0f, -18.0f}, {285.0f, 30.0f});
    L::Picture(gauge, "Back", {}, {285.0f, 30.0f}, ArtPaths::UI::kGaugeBar);
    eui::Image* fill =
        L::Picture(gauge, "Fill", {kSplashGaugeLeft, 0.0f}, {0.0f, 20.0f}, ArtPaths::UI::kGaugeFill);
    fill->color = L::kGemColour;
    // With the pivot on the left edge, a new width in ChangeSplash grows the fill to the right
    // only. The position is set again afterwards, so that this edge and not the centre sits at
    // kSplashGaugeLeft.
    eui::RectOf(fill->node())->SetPivot({0.0f, 0.5f});
    eui::RectOf(fill->node())->SetAnchoredPosition({kSplashGaugeLeft, 0.0f});
    bottom->m_gaugeSplash = eui::RectOf(fill->node());
    bottom->m_textSplash =
        L::Label(splashArea, "Title", {-224.0f, 22.0f}, {285.0f, 40.0f}, 28.0f, L::kTextSoft);

    eui::Button* splash =
        L::IconButton(splashArea, "splash", {}, {120.0f, 120.0f}, ArtPaths::UI::kButtonRound,
                      ArtPaths::UI::kIconSplash, {72.0f, 72.0f});
    bottom->m_btnSplash = splash;
    Node* marker =
        L::Picture(splash->node(), "Ready", {}, {150.0f, 150.0f}, ArtPaths::UI::kSelectedMarker)->node();
    // The marker is created after the button's icon and would be drawn over it. As first sibling
    // it lies behind, and being 150 wide against the button's 120 it shows as a rim of 15 units.
    marker->SetAsFirstSibling();
    bottom->m_objSplashReady = marker;
    bottom->m_objSplashAd =
        L::Picture(splash->node(), "Ad", {40.0f, 40.0f}, {44.0f, 44.0f}, ArtPaths::UI::kIconAd)->node();

    // Shot group: undo left, retrieve right.
    Node* shot = Group(root, "Shot");
    bottom->m_groupShot = shot->AddBehaviour<eui::CanvasGroup>();
    Node* left = eui::CreateRectNode(shot, "Left", {160.0f, 6.0f}, {0.0f, 0.0f}, {0.0f, 0.5f});
    eui::Text* undoLabel = nullptr;
    bottom->m_btnUndo = WideButton(left, "undo", 0.0f, ArtPaths::UI::kButtonSecondary,
                                   ArtPaths::UI::kIconUndo, undoLabel, engine::Color::White());
    bottom->m_textUndo = undoLabel;
    // The price tag under the label: a gem and "100".
    Node* price = eui::CreateRectNode(bottom->m_btnUndo->node(), "Price", {32.0f, -30.0f}, {120.0f, 30.0f});
    L::Picture(price, "Gem", {-30.0f, 0.0f}, {28.0f, 28.0f}, ArtPaths::Field::kGem);
    bottom->m_textUndoPrice = L::Label(price, "Text", {14.0f, 0.0f}, {60.0f, 30.0f}, 26.0f, L::kGemColour);
    // Makes room for the price. At its first height of 4 the 48 high label would reach down to -20
    // and overlap the tag, whose top is at -15; at 14 it ends at -10.
    eui::RectOf(undoLabel->node())->SetAnchoredPosition({32.0f, 14.0f});

    Node* right = eui::CreateRectNode(shot, "Right", {-160.0f, 6.0f}, {0.0f, 0.0f}, {1.0f, 0.5f});
    eui::Text* retrieveLabel = nullptr;
    bottom->m_btnRetrieve = WideButton(right, "retrieve", 0.0f, ArtPaths::UI::kButtonPrimary,
                                       ArtPaths::UI::kIconRetrieve, retrieveLabel, L::kTextDark);
    bottom->m_btnRetrieve->clickSound = "ballCollect";
    bottom->m_textRetrieve = retrieveLabel;

    // Both groups start inactive so that the first ChangeGameState, run when the root wakes, sees
    // the matching one as newly shown and plays its entrance.
    ready->SetActive(false);
    shot->SetActive(false);
    root->SetActive(true);
    return bottom;
}

// FIRST counts as ready only while a free item is on offer. Without one, neither group shows in
// that state.
bool UIIngameBottom::IsReadyState() {
    const GAME_STATE s = Data::Ingame::m_state;
    return s == GAME_STATE::READY || (s == GAME_STATE::FIRST && Data::Ingame::freeItemInfo.has_value());
}

bool UIIngameBottom::IsShotState() {
    return Data::Ingame::m_state == GAME_STATE::SHOT;
}

// Fills the slots in table order. With three items the third gets no button; with one item the
// second slot is hidden.
void UIIngameBottom::BindItems() {
    std::size_t slot = 0;
    for (const auto& item : Data::Item::items) {
        if (slot >= m_items.size()) {
            break;
        }
        if (UIIngameItem* view = m_items[slot].Get()) {
            // Set before the slot is shown, because UIIngameItem::OnClick does nothing without it.
            view->m_gameManager = m_gameManager;
            view->SetData(item);
            view->node()->SetActive(true);
        }
        ++slot;
    }
    for (; slot < m_items.size(); ++slot) {
        if (UIIngameItem* view = m_items[slot].Get()) {
            view->node()->SetActive(false);
        }
    }
}

// Each token index belongs to one event, and OnDisable removes by the same index, so a new
// subscription needs its own slot in both methods and room in the array.
void UIIngameBottom::OnEnable() {
    m_tokens[0] = Controller::Ingame::m_eventChangeGameState.Add([this] { ChangeGameState(); });
    m_tokens[1] = Controller::Ingame::m_eventChangeSplash.Add([this] { ChangeSplash(); });
    m_tokens[2] = Controller::Level::m_eventChangeEnableSplashAds.Add([this] { ChangeAdsSplash(); });
    m_tokens[3] = Controller::Setting::m_eventChangeLanguage.Add([this] { ChangeLanguage(); });
    if (m_btnSplash) {
        m_clickTokens[0] = m_btnSplash->onClick.Add([this] { OnClickSplash(); });
    }
    if (m_btnUndo) {
        m_clickTokens[1] = m_btnUndo->onClick.Add([this] { OnClickRestoreStage(); });
    }
    if (m_btnRetrieve) {
        m_clickTokens[2] = m_btnRetrieve->onClick.Add([this] { OnClickRetrieve(); });
    }
    // The events report only later changes, so the current items, texts, gauge, badge and state
    // are read here once. Without this a re-enabled bar would show what it had when it was
    // disabled.
    BindItems();
    ChangeLanguage();
    ChangeSplash();
    ChangeAdsSplash();
    ChangeGameState();
}

// The handlers capture `this`, so they have to come off before the bar goes away, and a second
// enable would otherwise leave each one registered twice.
void UIIngameBottom::OnDisable() {
    Controller::Ingame::m_eventChangeGameState.Remove(m_tokens[0]);
    Controller::Ingame::m_eventChangeSplash.Remove(m_tokens[1]);
    Controller::Level::m_eventChangeEnableSplashAds.Remove(m_tokens[2]);
    Controller::Setting::m_eventChangeLanguage.Remove(m_tokens[3]);
    if (m_btnSplash) {
        m_btnSplash->onClick.Remove(m_clickTokens[0]);
    }
    if (m_btnUndo) {
        m_btnUndo->onClick.Remove(m_clickTokens[1]);
    }
    if (m_btnRetrieve) {
        m_btnRetrieve->onClick.Remove(m_clickTokens[2]);
    }
    m_tokens = {};
    m_clickTokens = {};
}

// Can be called again with the same value: a group that is already active keeps its running fade,
// and only one that was hidden starts from alpha 0. The clock is picked by comparing with
// m_groupReady, so any other group is taken for the shot group.
void UIIngameBottom::SetGroup(eui::CanvasGroup* group, bool isActive) {
    if (!group) {
        return;
    }
    Node* n = group->node();
    // Has to be read before SetActive(true), or the group would look as if it had been shown all
    // along and would never fade in.
    const bool wasActive = n->activeSelf();
    if (isActive) {
        n->SetActive(true);
        if (!wasActive) {
            group->Set(0.0f, true, true);
            (group == m_groupReady.Get() ? m_readyShowing : m_shotShowing) = 0.0f;
        }
    } else {
        n->SetActive(false);
        group->alpha = 0.0f;
        (group == m_groupReady.Get() ? m_readyShowing : m_shotShowing) = -1.0f;
    }
}

// Ready and shot rest on different states, so at most one group is active. In the remaining states
// both are hidden.
void UIIngameBottom::ChangeGameState() {
    SetGroup(m_groupReady.Get(), IsReadyState());
    SetGroup(m_groupShot.Get(), IsShotState());
}

void UIIngameBottom::PressKeys() {
    using engine::Input;
    using engine::Key;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->GetCurrentOpenPopup()) {
        return;  // the popup's focus has the keys
    }
    // Reachability is tested anew for each key, after any earlier press in the same frame may have
    // changed the state. The key checks are not exclusive: two keys going down together each get
    // their turn.
    auto press = [this](eui::Button* button) {
        if (eui::FocusNavigator::IsReachable(tree(), button)) {
            button->Press();
        }
    };
    auto item = [this](std::size_t k) {
        return k < m_items.size() && m_items[k].Get() ? m_items[k]->m_button.Get() : nullptr;
    };
    if (Input::keyDown(Key::R) || Input::keyDown(Key::PadX)) {
        press(m_btnRetrieve.Get());
    }
    if (Input::keyDown(Key::U) || Input::keyDown(Key::PadBack)) {
        press(m_btnUndo.Get());
    }
    if (Input::keyDown(Key::S) || Input::keyDown(Key::PadY)) {
        press(m_btnSplash.Get());
    }
    if (Input::keyDown(Key::Num1) || Input::keyDown(Key::PadLeftShoulder)) {
        press(item(0));
    }
    if (Input::keyDown(Key::Num2) || Input::keyDown(Key::PadRightShoulder)) {
        press(item(1));
    }
}

void UIIngameBottom::Update() {
    PressKeys();
    // The entrance: each group fades in and rises into place.
    const float dt = engine::Time::deltaTime();
    // Eases out over kShowTime, with a negative clock meaning idle. At t = 0.1 s, v is 0.5 and
    // eased is 0.75, so the group has alpha 0.75 and sits 7.5 units below its place.
    auto step = [dt](eui::CanvasGroup* group, float& t) {
        if (!group || t < 0.0f) {
            return;
        }
        t += dt;
        const float v = std::min(t / kShowTime, 1.0f);
        const float eased = 1.0f - (1.0f - v) * (1.0f - v);
        group->alpha = eased;
        eui::RectOf(group->node())->SetAnchoredPosition({0.0f, -kEntranceRise * (1.0f - eased)});
        // Because v is capped at 1, the last step has already set alpha 1 and offset 0 exactly
        // when the clock stops.
        if (v >= 1.0f) {
            t = -1.0f;
        }
    };
    step(m_groupReady.Get(), m_readyShowing);
    step(m_groupShot.Get(), m_shotShowing);
    if (m_objSplashReady && m_objSplashReady->activeSelf()) {
        // The ready ring breathes so a full gauge is noticed.
        const float s = 1.0f + 0.06f * std::sin(static_cast<float>(engine::Time::time()) * 5.0f);
        m_objSplashReady->SetLocalScale({s, s, 1.0f});
    }
}

// The casts keep the division from dropping to whole numbers, and the cap stops surplus energy
// from pushing the fill past the gauge. Half the maximum gives 0.5 * 265 = 132.5 units.
void UIIngameBottom::ChangeSplash() {
    const int energy = Data::Ingame::splashEnergyCount;
    const float share =
        std::min(static_cast<float>(energy) / static_cast<float>(ConstData::splashEnergyMaxCount), 1.0f);
    if (m_gaugeSplash) {
        m_gaugeSplash->SetWidth(share * m_maxSplashGauge);
    }
    if (m_objSplashReady) {
        // The same threshold as in OnClickSplash: for whole numbers, more than max - 1 means at
        // least max. Change both together, or the ring will promise a splash the click refuses.
        m_objSplashReady->SetActive(energy > ConstData::splashEnergyMaxCount - 1);
    }
}

void UIIngameBottom::ChangeAdsSplash() {
    if (m_objSplashAd) {
        m_objSplashAd->SetActive(LevelOffersAdSplash());
    }
}

void UIIngameBottom::ChangeLanguage() {
    if (m_textSplash) {
        L::SetFitted(*m_textSplash, L::Translate(TranslateKeys::kSplashTutorialTitle), 28.0f);
    }
    if (m_textUndo) {
        L::SetFitted(*m_textUndo, L::Translate(IngameKeys::kUndo), 34.0f);
    }
    if (m_textUndoPrice) {
        // Written from the constant that is also charged, so the tag and the cost cannot drift
        // apart.
        m_textUndoPrice->text = std::to_string(kUndoPrice);
    }
    if (m_textRetrieve) {
        L::SetFitted(*m_textRetrieve, L::Translate(IngameKeys::kRetrieve), 36.0f);
    }
}

// On a level with the ad offer the gauge is never consulted: the click shows an ad or a notice and
// returns. Elsewhere it needs a full gauge, and with less it does nothing.
void UIIngameBottom::OnClickSplash() {
    const GAME_STATE s = Data::Ingame::m_state;
    if (s != GAME_STATE::READY && s != GAME_STATE::FIRST) {
        return;
    }
    if (LevelOffersAdSplash()) {
        AdManager& ads = AdManager::Instance();
        if (ads.GetRewardState() == REWARD_AD_STATE::LOAD_SUCCESS) {
            // The splash is granted inside the callback, not after the call, so showing the ad
            // alone gives nothing. The lambda captures nothing and so does not depend on this bar
            // still being there.
            ads.ShowReward(REWARD_AD_TYPE::NORMAL, {}, {}, [] {
                if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
                    recorder->OnSplash();
                }
                SoundManager::Cues().Play("skillBall");
                Controller::Ingame::SetSplash(true, true);
            });
        } else if (UIManager* ui = UIManager::Instance()) {
            if (auto* notice = ui->OpenPopup<UIPopupNotice>()) {
                notice->SetData(true, L::Translate(TranslateKeys::kNoticeTitle),
                                L::Translate(TranslateKeys::kNoAdMessage));
            }
        }
        return;
    }
    if (Data::Ingame::splashEnergyCount > ConstData::splashEnergyMaxCount - 1) {
        SoundManager::Cues().Play("skillBall");
        if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
            recorder->OnSplash();
        }
        if (m_gameManager) {
            m_gameManager->CloseTutorailPopup();
        }
        Controller::Ingame::SetSplash(true, false);
    }
}

void UIIngameBottom::OnClickRestoreStage() {
    // Only a shot in flight can be undone: a press that lands as the turn ends costs nothing.
    if (!IsShotState() || !m_gameManager) {
        return;
    }
    const auto& user = Data::User::userData.saveData;
    // A missing user record is treated like too few gems. With 99 gems the click leads to the shop
    // and nothing is charged; with exactly 100 it goes through.
    if (!user || user->gem < kUndoPrice) {
        L::OpenOrNotice("UIPopupShop", IngameKeys::kGemShop, IngameKeys::kUndoNeedGems);
        return;
    }
    // Every refusal has returned by now, so gems are taken only for an undo that goes on to
    // RestoreStage.
    Controller::User::AddGem(-kUndoPrice);
    if (AttemptRecorder* recorder = AttemptRecorder::Active()) {
        recorder->OnUndo(kUndoPrice);
    }
    AnalyticsManager::Instance().UseGem(engine::Format("replay_{0}", Data::Ingame::level));
    m_gameManager->RestoreStage();
}

// Has no state test of its own: the button belongs to the shot group, which ChangeGameState shows
// only during SHOT.
void UIIngameBottom::OnClickRetrieve() {
    if (m_gameManager) {
        m_gameManager->RetrieveBall();
    }
}
