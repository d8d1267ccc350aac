/*
 * Presents the outcome of a round and, once closed, hands control back to the round for a retry or
 * the next level. OnEnable turns the game state into m_isClear, and the buttons, character,
 * comment and texts all follow from that flag. On a clear, the end of the opening animation starts
 * StarEffect, which reveals the new stars, fills the level bonus and then considers the review
 * prompt. The next and retry buttons only record a close type and start closing.
 * OnCompleteCloseAniamtion acts on that type when the animation is over. The Build functions
 * create the node tree and fill the references used by all of this.
 */
#include "ui/ingame/UIPopupResult.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Particles.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerPass.h"
#include "progress/ControllerSetting.h"
#include "round/EndlessBoot.h"
#include "round/GameManager.h"
#include "round/SceneGame.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TextFit.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/EndlessTexts.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/ingame/LeaderboardAction.h"
#include "ui/ingame/UIBurst.h"
#include "ui/ingame/UIGem.h"
#include "ui/ingame/UIResultCharacter.h"
#include "ui/ingame/UIResultLevelBonus.h"
#include "ui/ingame/UIResultStar.h"

#include <algorithm>
#include <string>

using engine::Color;
using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;
namespace K = TranslateKeys;
namespace R = ArtPaths::Result;
using D = Data::Ingame;

namespace {

constexpr Vector2 kResultPanelSize{660.0f, 1120.0f};
// Height of the two outer stars. BuildStar lifts the middle one above it.
constexpr float kStarsY = 400.0f;
const Color kDarkText = Color::FromHex(0x3A1E05);

// Accepts an unset reference and then does nothing, so callers need no check of their own.
void Show(const engine::Ref<eui::Button>& b, bool active) {
    if (eui::Button* button = b.Get()) {
        button->node()->SetActive(active);
    }
}

std::string Tr(std::string_view key) {
    return TranslateManager::Instance().GetTranslateText(key);
}

// Takes the last table entry as the highest level, which relies on the table being in level order.
// With an empty table or a null last entry it returns the current level, so the label on the next
// button does not count past it.
int LastLevel() {
    const auto& levels = Data::Level::levelDatas;
    return levels.empty() || !levels.back() ? D::level : levels.back()->level;
}

}  // namespace

// Looks the manager up on each call instead of keeping a pointer. It can return null, for example
// when the popup has no tree, so callers must check.
GameManager* UIPopupResult::Round() const {
    return tree() ? SceneGame::Find(*tree()).gameManager : nullptr;
}

void UIPopupResult::OnEnable() {
    PopupBaseAnimation::OnEnable();
    m_closing = false;
    // Retry is the default, so a close that did not come from the next button replays the same
    // level.
    m_closeType = CLOSE_TYPE::RETRY;
    engine::Ref<UIPopupResult> self(this);
    // Both listeners go through a reference that is tested on each call, and their tokens are kept
    // so that OnDisable can remove them.
    m_languageToken = Controller::Setting::m_eventChangeLanguage.Add([self] {
        if (UIPopupResult* p = self.Get()) {
            p->SetTranslate();
        }
    });
    m_passToken = Controller::Pass::m_eventChangePass.Add([self] {
        if (UIPopupResult* p = self.Get()) {
            p->RefreshPassAlert();
        }
    });
    RefreshPassAlert();

    engine::Rng& rng = UIBurst::Random();
    if (eui::Particles* dust = m_dust.Get()) {
        // Dust is an occasional extra: it shows only when the draw gives 0 or 1.
        dust->node()->SetActive(rng.Range(0, 9) < 2);
    }
    // The gem counter is created on the first opening and used again on later ones, so enabling
    // the popup twice does not stack two counters.
    if (!m_gem.Get() && m_counterAnchor.Get()) {
        m_gem = UIGem::Create(*tree(), m_counterAnchor.Get(), {});
    }
    if (UIGem* g = m_gem.Get()) {
        g->SetShopButton(true);
    }

    // Any state other than CLEAR counts as a loss. The flag is stored because later steps, such as
    // a language change or the end of the opening, must use the same outcome.
    m_isClear = D::m_state == GAME_STATE::CLEAR;
    Show(m_btnNext, m_isClear);
    Show(m_btnRetryClear, m_isClear);
    // The large retry button lies on the same spot as the next button, so exactly one of the two
    // may be active.
    Show(m_btnRetryFail, !m_isClear);
    if (Node* shine = m_objShine.Get()) {
        shine->SetActive(m_isClear);
    }
    if (UIResultLevelBonus* bonus = m_levelBonus.Get()) {
        bonus->node()->SetActive(m_isClear);
    }

    const auto level = Data::Level::GetLevelData(D::level);
    // prevStarCount is clamped because it is compared with star slots 0 to 2. Level data that is
    // not found counts as no stars.
    const int prev = level ? std::clamp(level->prevStarCount, 0, 3) : 0;
    for (int i = 0; i < 3; ++i) {
        if (UIResultStar* star = m_arrayUIStars[static_cast<std::size_t>(i)].Get()) {
            // Every star is first set to DISABLE, which clears what an earlier opening left. Those
            // earned before then get WAIT_EFFECT: with prev = 2 that is stars 0 and 1, while star
            // 2 stays disabled.
            star->SetData(i, UIResultStar::STAR_STATE::DISABLE);
            if (i < prev) {
                star->SetData(i, UIResultStar::STAR_STATE::WAIT_EFFECT);
            }
        }
    }
    // A loss never runs StarEffect, so the stars count as finished from the start. A clear sets
    // this back to false once the popup is open.
    m_starsDone = true;

    // Characters 0 and 1 are the cheering ones and 2 is the sad one, matching the hands placed in
    // BuildCharacter.
    m_characterIndex = m_isClear ? rng.Range(0, 1) : 2;
    for (int i = 0; i < 3; ++i) {
        if (UIResultCharacter* c = m_arrayCharacter[static_cast<std::size_t>(i)].Get()) {
            c->node()->SetActive(i == m_characterIndex);
        }
    }
    // Drawn once per opening and stored, so a language change translates the same comment instead
    // of choosing another.
    m_commentNumber = m_isClear ? K::kClearCommentNumbers[static_cast<std::size_t>(rng.Range(0, 2))] : 347;
    EndlessBoot::FinishRun();  // a run's result is stored once, when it is shown
    SetTranslate();
}

void UIPopupResult::OnDisable() {
    Controller::Setting::m_eventChangeLanguage.Remove(m_languageToken);
    Controller::Pass::m_eventChangePass.Remove(m_passToken);
    m_languageToken = m_passToken = 0;
    RemoveButtonEvent();
    PopupBaseAnimation::OnDisable();
}

// Writes every text again from stored state and draws nothing at random, so it can run on opening
// and on each language change.
void UIPopupResult::SetTranslate() {
    // On a clear, the number is formatted into a translation key, and Set then looks that key up.
    // The text is not final at this point.
    const std::string comment =
        m_isClear ? engine::Format(K::kClearCommentFormat, m_commentNumber) : std::string(K::kFailComment);
    IngameText::Set(m_textComment.Get(), comment);
    if (eui::Text* t = m_textComment.Get()) {
        TextFit::Fit(*t, 64.0f, 36.0f);
    }
    IngameText::SetRaw(m_textTitle.Get(), engine::Format("{0} {1}", Tr(K::kResultLevel), D::level));
    if (eui::Text* t = m_textTitle.Get()) {
        TextFit::Fit(*t, 44.0f, 28.0f);
    }
    IngameText::Set(m_textLevel.Get(), m_isClear ? K::kResultClear : K::kContinueFail);
    if (eui::Text* t = m_textLevel.Get()) {
        t->color = m_isClear ? Color::FromHex(0xFFD84A) : Color::FromHex(0xFF6B78);
        TextFit::Fit(*t, 40.0f, 24.0f);
    }
    IngameText::SetRaw(m_textNext.Get(),
                       engine::Format("{0} {1}", Tr(K::kLevel), std::min(D::level + 1, LastLevel())));
    for (eui::Text* t : {m_textRetryClear.Get(), m_textRetryFail.Get()}) {
        IngameText::Set(t, K::kRetry);
        if (t) {
            // The retry button on a loss is the main one and starts from 44. The smaller one on a
            // clear starts from 36.
            TextFit::Fit(*t, t == m_textRetryFail.Get() ? 44.0f : 36.0f, 22.0f);
        }
    }
    if (eui::Text* t = m_textNext.Get()) {
        TextFit::Fit(*t, 44.0f, 24.0f);
    }
    // Must stay after the title, headline and comment are set above, because those lines would
    // overwrite whatever it writes to the same three texts.
    EndlessTexts::ApplyResult(m_textTitle.Get(), m_textLevel.Get(), m_textComment.Get());
    IngameText::Set(m_textRank.Get(), K::kRank);
    IngameText::Set(m_textPass.Get(), K::kPass);
    for (eui::Text* t : {m_textRank.Get(), m_textPass.Get()}) {
        if (t) {
            TextFit::Fit(*t, 24.0f, 16.0f);
        }
    }
}

// Called on opening and again on each pass event, so the dot follows m_enableAlert while the popup
// is up.
void UIPopupResult::RefreshPassAlert() {
    if (Node* alert = m_objPassAlert.Get()) {
        alert->SetActive(Data::Pass::m_enableAlert);
    }
}

// The star animation waits for the opening animation to end. After a loss nothing more happens
// here.
void UIPopupResult::OnCompleteOpenAniamtion() {
    PopupBaseAnimation::OnCompleteOpenAniamtion();
    if (!m_isClear) {
        return;
    }
    const auto level = Data::Level::GetLevelData(D::level);
    const int prev = level ? std::clamp(level->prevStarCount, 0, 3) : 0;
    // Without save data the new count equals the old one, so no star is animated. With prev = 1
    // and 3 stars saved, stars 1 and 2 appear.
    const int now = level && level->saveData ? std::clamp(level->saveData->star, 0, 3) : prev;
    m_starsDone = false;
    // No stars from before is taken as the sign of a first clear.
    StartRoutine(StarEffect(prev, now, prev == 0));
}

// Reveals stars from up to but not including to, one per interval. When the new count is not
// higher the loop is skipped without a wait, but the bonus check and the review check still run.
engine::Routine UIPopupResult::StarEffect(int from, int to, bool firstClear) {
    for (int i = from; i < to; ++i) {
        if (UIResultStar* star = m_arrayUIStars[static_cast<std::size_t>(i)].Get()) {
            star->SetData(i, UIResultStar::STAR_STATE::APEAR_EFFECT);
        }
        // Real time keeps the reveal going whatever the game's time scale is. The wait also
        // follows the last star, so the bonus effect starts one interval after it.
        co_await engine::WaitForSecondsRealtime(kStarInterval);
    }
    m_starsDone = true;
    // A first clear counts towards the level bonus: its gauge fills by one.
    if (firstClear) {
        if (UIResultLevelBonus* bonus = m_levelBonus.Get()) {
            bonus->ShowLevelClearEffect();
        }
    }
    CheckReview();
}

// Offers the review prompt once, after kReviewLevel has been completed. It runs at the end of
// every clear, not just that level's, so a prompt that could not open gets another chance later.
void UIPopupResult::CheckReview() {
    const auto level = Data::Level::GetLevelData(kReviewLevel);
    const auto& local = Data::User::userData.saveLocalData;
    if (!level || !level->saveData || level->saveData->state != LOCK_STATE::COMPLETE || !local ||
        local->isShowReviewPopup) {
        return;
    }
    UIManager* ui = UIManager::Instance();
    // Until the review screen is in the game the flag stays unset, so the prompt is not lost.
    if (!ui || !ui->CanOpenPopup("UIPopupReview")) {
        return;
    }
    // Set before the popup is opened, so later clears find the flag and return early.
    local->isShowReviewPopup = true;
    SoundManager::Cues().Play("popup_open");
    ui->OpenPopupByName("UIPopupReview");
}

void UIPopupResult::OnClickNext() {
    // The first tap decides. While the closing animation runs, m_closing keeps a second tap on
    // next or retry from changing m_closeType.
    if (!IsOpenComplete() || m_closing) {
        return;
    }
    m_closing = true;
    m_closeType = CLOSE_TYPE::NEXT;
    Close();
}

void UIPopupResult::OnClickRetry() {
    if (!IsOpenComplete() || m_closing) {
        return;
    }
    m_closing = true;
    m_closeType = CLOSE_TYPE::RETRY;
    Close();
}

void UIPopupResult::OnClickRank() {
    if (IsOpenComplete()) {
        LeaderboardAction::Run();
    }
}

void UIPopupResult::OnClickPass() {
    if (!IsOpenComplete()) {
        return;
    }
    IngameLayout::OpenOrNotice("UIPopupPass", K::kPassTitle);
}

// Goes through the retry handler, so its guards apply: the key does nothing while the popup is
// still opening or already closing.
void UIPopupResult::AndroidBackKey() {
    // The back key takes the safe way: the same level again.
    OnClickRetry();
}

void UIPopupResult::OnCompleteCloseAniamtion() {
    // Read before the base call, so the choice holds whatever that call does to the popup.
    const bool isNext = m_closeType == CLOSE_TYPE::NEXT;
    PopupBaseAnimation::OnCompleteCloseAniamtion();
    UIManager* ui = UIManager::Instance();
    if (ui) {
        // The black screen covers the time in which the round is torn down and set up again, so
        // the change is not seen.
        ui->SetScreenBlack(true);
    }
    if (GameManager* round = Round()) {
        round->CloseResult(isNext);  // Release, the next level, then the ready popup
    }
    if (ui) {
        // Runs even when no round was found, so the screen cannot stay black.
        ui->SetScreenBlack(false);
    }
}

void UIPopupResult::AddButtonEvent() {
    // Drops earlier wires so that a repeated call does not connect a button twice. Both retry
    // buttons share one handler, since only one of them is visible at a time.
    RemoveButtonEvent();
    m_wires.Add(this, m_btnNext, &UIPopupResult::OnClickNext);
    m_wires.Add(this, m_btnRetryClear, &UIPopupResult::OnClickRetry);
    m_wires.Add(this, m_btnRetryFail, &UIPopupResult::OnClickRetry);
    m_wires.Add(this, m_btnRank, &UIPopupResult::OnClickRank);
    m_wires.Add(this, m_btnPass, &UIPopupResult::OnClickPass);
}

void UIPopupResult::RemoveButtonEvent() {
    m_wires.Clear();
}

void UIPopupResult::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupResult", &UIPopupResult::Build);
}

namespace {

// Places the stars at x = -180, 0 and 180. The middle one sits at y 400 + 34 = 434 and is scaled
// by 1.18, so its 150 units show as 177.
UIResultStar* BuildStar(Node* parent, int index) {
    const float x = (static_cast<float>(index) - 1.0f) * 180.0f;
    const float y = kStarsY + (index == 1 ? 34.0f : 0.0f);
    const float scale = index == 1 ? 1.18f : 1.0f;
    Node* root = eui::CreateRectNode(parent, "Star" + std::to_string(index), {x, y}, {150.0f, 150.0f});
    root->SetLocalScale({scale, scale, 1.0f});
    auto* star = root->AddBehaviour<UIResultStar>();
    eui::Image* pad = SceneLayout::Panel(root, "Pad", {}, {150.0f, 150.0f}, R::kStarPad);
    pad->raycastTarget = false;
    star->m_objPad = pad->node();
    Node* glow = eui::CreateRectNode(root, "Glow", {}, {150.0f, 150.0f});
    // The halo is wider than the star, 240 against 150, so its rim shows around it. Pad, Glow and
    // Appear share one centre and are given to the star as separate nodes.
    SceneLayout::Panel(glow, "Halo", {}, {240.0f, 240.0f}, R::kStarGlow)->raycastTarget = false;
    SceneLayout::Panel(glow, "Star", {}, {150.0f, 150.0f}, R::kStar)->raycastTarget = false;
    star->m_objGlow = glow;
    eui::Image* appear = SceneLayout::Panel(root, "Appear", {}, {150.0f, 150.0f}, R::kStar);
    appear->raycastTarget = false;
    star->m_objAppear = appear->node();
    star->m_particle = UIBurst::Add(root, "Particle", {}, Color::FromHex(0xFFD84A), 20, 320.0f);
    return star;
}

// The index picks the pictures from the art arrays, so each array needs an entry for 0, 1 and 2.
UIResultCharacter* BuildCharacter(Node* parent, int index) {
    const auto k = static_cast<std::size_t>(index);
    Node* root =
        eui::CreateRectNode(parent, "Character" + std::to_string(index), {0.0f, 40.0f}, {300.0f, 360.0f});
    auto* c = root->AddBehaviour<UIResultCharacter>();
    SceneLayout::Panel(root, "Body", {0.0f, -70.0f}, {220.0f, 200.0f}, R::kBody[k])->raycastTarget = false;
    // Face and closed eyes hang under one head node, so moving the head moves both together.
    Node* head = eui::CreateRectNode(root, "Head", {0.0f, 60.0f}, {240.0f, 220.0f});
    SceneLayout::Panel(head, "Face", {}, {240.0f, 220.0f}, R::kHead[k])->raycastTarget = false;
    eui::Image* blink = SceneLayout::Panel(head, "Blink", {}, {240.0f, 220.0f}, R::kEyes[k]);
    blink->raycastTarget = false;
    c->m_objHead = head;
    c->m_objEyeBlink = blink->node();
    Node* hands = eui::CreateRectNode(root, "Hands", {}, {300.0f, 360.0f});
    // Cheering hands are up beside the head, sad ones hang low.
    const bool sad = index == 2;
    const Vector2 left = sad ? Vector2{-112.0f, -110.0f} : Vector2{-138.0f, 40.0f};
    const Vector2 right = sad ? Vector2{112.0f, -110.0f} : Vector2{138.0f, 40.0f};
    SceneLayout::Panel(hands, "Left", left, {80.0f, 80.0f}, R::kHand[k])->raycastTarget = false;
    eui::Image* r = SceneLayout::Panel(hands, "Right", right, {80.0f, 80.0f}, R::kHand[k]);
    r->raycastTarget = false;
    // Both hands use the same picture. A scale of -1 in x mirrors it for the right side.
    r->node()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    c->m_objHands = hands;
    return c;
}

// Returns the button and passes its caption back through label, which must not be null because it
// is written without a check.
eui::Button* RoundButton(Node* parent, const std::string& name, Vector2 position, const char* icon,
                         eui::Text** label) {
    eui::Image* back =
        SceneLayout::Panel(parent, name, position, {104.0f, 104.0f}, ArtPaths::UI::kButtonRound);
    SceneLayout::Panel(back->node(), "Icon", {0.0f, 4.0f}, {60.0f, 60.0f}, icon)->raycastTarget = false;
    *label = SceneLayout::Label(back->node(), "Label", {0.0f, -72.0f}, {150.0f, 36.0f}, "", 24.0f,
                                Color::FromHex(0xD8DBF5), true);
    (*label)->wrap = false;
    return back->node()->AddBehaviour<eui::Button>();
}

}  // namespace

Node* UIPopupResult::Build(engine::SceneTree& tree, Node* parent) {
    IngamePopupFrame frame =
        IngamePopupFrame::Build(tree, parent, "UIPopupResult", kResultPanelSize, true, 200.0f);
    Node* p = frame.panel;
    auto* view = frame.root->AddBehaviour<UIPopupResult>();
    view->m_textTitle = frame.title;
    // The panel's top edge is at 1120 / 2 = 560, so this anchor at 660 lies above the panel.
    // OnEnable creates the gem counter under it.
    view->m_counterAnchor =
        eui::CreateRectNode(p, "Counter", {0.0f, kResultPanelSize.y * 0.5f + 100.0f}, {260.0f, 76.0f});

    eui::Image* shine = SceneLayout::Panel(p, "Shine", {0.0f, 110.0f}, {640.0f, 640.0f}, R::kShine);
    shine->raycastTarget = false;
    view->m_objShine = shine->node();
    view->m_dust = UIBurst::AddDust(p, "Dust", kResultPanelSize);

    for (int i = 0; i < 3; ++i) {
        view->m_arrayUIStars[static_cast<std::size_t>(i)] = BuildStar(p, i);
    }
    eui::Text* headline = SceneLayout::Label(p, "Headline", {0.0f, 290.0f}, {560.0f, 56.0f}, "", 40.0f,
                                             Color::FromHex(0xFFD84A), true);
    headline->wrap = false;
    view->m_textLevel = headline;
    // The three characters lie on top of each other in this holder, and OnEnable leaves one of
    // them active.
    Node* characters = eui::CreateRectNode(p, "Characters", {0.0f, 0.0f}, {300.0f, 360.0f});
    for (int i = 0; i < 3; ++i) {
        view->m_arrayCharacter[static_cast<std::size_t>(i)] = BuildCharacter(characters, i);
    }
    eui::Text* comment =
        SceneLayout::Label(p, "Comment", {0.0f, -170.0f}, {580.0f, 80.0f}, "", 64.0f, Color::White(), true);
    comment->wrap = false;
    view->m_textComment = comment;

    // Level bonus: the gauge of first clears, and the gems it pays.
    Node* bonusNode = eui::CreateRectNode(p, "LevelBonus", {0.0f, -262.0f}, {600.0f, 80.0f});
    auto* bonus = bonusNode->AddBehaviour<UIResultLevelBonus>();
    eui::Image* bar = SceneLayout::Panel(bonusNode, "Bar", {-50.0f, 0.0f}, {460.0f, 44.0f}, R::kBonusBar);
    bar->raycastTarget = false;
    // Once the pivot moves to the left edge below, x = -217.5 is the holder's left end. The holder
    // then spans -217.5 to 217.5 inside the 460 wide bar, with 12.5 free at each end.
    Node* fillHolder = eui::CreateRectNode(bar->node(), "FillHolder", {-217.5f, 0.0f}, {435.0f, 32.0f});
    eui::Image* fill = SceneLayout::Panel(fillHolder, "Fill", {}, {435.0f, 32.0f}, R::kBonusFill);
    fill->raycastTarget = false;
    // The 16 unit borders left and right keep their shape when the width changes, so the ends of
    // the gauge are not stretched.
    fill->SetSliced({16.0f, 0.0f, 16.0f, 0.0f});
    // Anchor and pivot both sit on the left edge, so a change of width moves only the right end
    // and the gauge grows from left to right.
    eui::RectOf(fill->node())->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    eui::RectOf(fill->node())->SetPivot({0.0f, 0.5f});
    eui::RectOf(fill->node())->SetAnchoredPosition({});
    eui::RectOf(fillHolder)->SetPivot({0.0f, 0.5f});
    bonus->m_imgGauge = fill;
    eui::Text* gauge =
        SceneLayout::Label(bar->node(), "Label", {}, {420.0f, 40.0f}, "", 26.0f, Color::White(), true);
    gauge->wrap = false;
    bonus->m_textGauge = gauge;
    // Has the same centre as the reward button but is larger, 150 square against 116 by 76, so it
    // shows around the button.
    eui::Image* light =
        SceneLayout::Panel(bonusNode, "Light", {232.0f, 0.0f}, {150.0f, 150.0f}, R::kStarGlow);
    light->raycastTarget = false;
    bonus->m_objLight = light->node();
    eui::Image* rewardBack =
        SceneLayout::Panel(bonusNode, "bonus", {232.0f, 0.0f}, {116.0f, 76.0f}, ArtPaths::UI::kGemCounter);
    bonus->m_btnReward = rewardBack->node()->AddBehaviour<eui::Button>();
    SceneLayout::Panel(rewardBack->node(), "Icon", {-28.0f, 0.0f}, {44.0f, 44.0f}, ArtPaths::Field::kGem)
        ->raycastTarget = false;
    eui::Text* reward = SceneLayout::Label(rewardBack->node(), "Count", {18.0f, 0.0f}, {60.0f, 44.0f}, "20",
                                           30.0f, Color::White(), true);
    reward->wrap = false;
    bonus->m_textReward = reward;
    // A child of the reward button, offset to its upper right corner, so it moves with the button.
    eui::Image* alert = SceneLayout::Panel(rewardBack->node(), "Alert", {50.0f, 32.0f}, {30.0f, 30.0f},
                                           ArtPaths::UI::kAlertDot);
    alert->raycastTarget = false;
    bonus->m_objAlert = alert->node();
    view->m_levelBonus = bonus;

    // Buttons: next (clear) or retry (loss) first, then retry, rank and pass.
    eui::Text* next = nullptr;
    // Shares its place and size with the retry button below. OnEnable shows this one on a clear
    // and the other on a loss.
    view->m_btnNext = SceneLayout::ButtonWithLabel(p, "next", {0.0f, -372.0f}, {440.0f, 112.0f},
                                                   ArtPaths::UI::kButtonPrimary, "", &next);
    next->color = kDarkText;
    view->m_textNext = next;
    eui::Text* retryFail = nullptr;
    view->m_btnRetryFail = SceneLayout::ButtonWithLabel(p, "retry", {0.0f, -372.0f}, {440.0f, 112.0f},
                                                        ArtPaths::UI::kButtonPrimary, "", &retryFail);
    retryFail->color = kDarkText;
    view->m_textRetryFail = retryFail;
    eui::Text* retryClear = nullptr;
    // Has the same node name as the large retry button. OnEnable never leaves both active, so only
    // one "retry" is visible at a time.
    view->m_btnRetryClear = SceneLayout::ButtonWithLabel(p, "retry", {0.0f, -488.0f}, {260.0f, 84.0f},
                                                         ArtPaths::UI::kButtonSecondary, "", &retryClear);
    retryClear->color = Color::FromHex(0xD8DBF5);
    view->m_textRetryClear = retryClear;
    eui::Text* rank = nullptr;
    // Rank and pass mirror each other at x = -250 and 250. Their captions reach down to about y
    // -552, just inside the panel's lower edge at -560, so there is little room to move them
    // lower.
    view->m_btnRank = RoundButton(p, "rank", {-250.0f, -462.0f}, ArtPaths::UI::kIconRank, &rank);
    view->m_textRank = rank;
    eui::Text* pass = nullptr;
    view->m_btnPass = RoundButton(p, "pass", {250.0f, -462.0f}, ArtPaths::UI::kIconLevels, &pass);
    view->m_textPass = pass;
    // Hangs on the pass button itself, and RefreshPassAlert switches it on and off.
    eui::Image* passAlert = SceneLayout::Panel(view->m_btnPass->node(), "Alert", {38.0f, 38.0f},
                                               {30.0f, 30.0f}, ArtPaths::UI::kAlertDot);
    passAlert->raycastTarget = false;
    view->m_objPassAlert = passAlert->node();

    frame.AddAnimation();
    return frame.root;
}
