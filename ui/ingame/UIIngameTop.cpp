/*
 * Builds the bar at the top of the play screen and keeps its score, star gauge, gem counts and
 * level line in step with the game's shared data. Build assembles the nodes under an inactive root
 * and wakes it at the end. OnEnable subscribes the Change methods to events and runs four of them
 * once; the callbacks take no arguments, so these methods read the current values themselves.
 * ChangeScore and ChangeIngameGem only start animations, which Update then advances on game time.
 * OnDisable removes the subscriptions with the tokens OnEnable stored.
 */
#include "ui/ingame/UIIngameTop.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"
#include "ingame/EndlessRun.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "progress/ControllerShop.h"
#include "progress/ControllerUser.h"
#include "services/AnalyticsManager.h"
#include "ui/SoundManager.h"
#include "ui/TranslateKeys.h"
#include "ui/UIManager.h"
#include "ui/UIPopupExclamation.h"
#include "ui/ingame/EndlessTexts.h"
#include "ui/ingame/IngameKeys.h"
#include "ui/ingame/IngameLayout.h"

#include <algorithm>

namespace eui = engine::ui;
using engine::Node;
using engine::Vector2;
using engine::Vector3;
namespace L = IngameLayout;

namespace {
// Minus half of m_maxGaugeValue: 346 / 2 = 173, so a full fill runs from -173 to 173 and sits
// centred on the gauge. The two numbers have to change together.
constexpr float kStarGaugeLeft = -173.0f;  // the fill's left end, from the gauge's middle
// One run lasts 1/6 of a second, however far the score has jumped.
constexpr float kCountSpeed = 6.0f;        // count-up runs per second of game time
// Both x values are measured from the panel's slot, where 0 is the fully shown place.
constexpr float kPanelHiddenX = 250.0f;    // the gem panel's slide
constexpr float kPanelRestX = 240.0f;
}  // namespace

UIIngameTop* UIIngameTop::Build(Node* parent) {
    Node* root =
        eui::CreateRectNode(parent, kName, {0.0f, 0.0f}, {0.0f, kBarHeight}, {0.5f, 1.0f}, {0.5f, 1.0f});
    // The anchors span the parent's full width, so a size delta of 0 in x makes the bar as wide as
    // its parent, while y keeps the fixed height.
    eui::RectOf(root)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    eui::RectOf(root)->SetSizeDelta({0.0f, kBarHeight});
    root->SetActive(false);  // wakes once whole
    auto* top = root->AddBehaviour<UIIngameTop>();

    eui::Image* bar = L::Picture(root, "Bar", {}, {750.0f, kBarHeight}, ArtPaths::UI::kTopBar);
    eui::RectOf(bar->node())->Stretch();
    // The bar swallows touches so a tap on it never aims.
    bar->raycastTarget = true;

    eui::Button* pause = L::IconButton(root, "pause", {64.0f, -4.0f}, {96.0f, 96.0f},
                                       ArtPaths::UI::kButtonRound, ArtPaths::UI::kIconPause, {52.0f, 52.0f});
    // The position is measured from the anchors, so it is set again after they move: 64 units in
    // from the bar's left edge.
    eui::RectOf(pause->node())->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    eui::RectOf(pause->node())->SetAnchoredPosition({64.0f, -4.0f});
    top->m_btnPause = pause;

    eui::Button* ballShop =
        L::IconButton(root, "ballShop", {-64.0f, -4.0f}, {96.0f, 96.0f}, ArtPaths::UI::kButtonRound,
                      ArtPaths::UI::kIconShop, {58.0f, 58.0f});
    // Mirrors the pause button: anchored to the right edge, hence the negative x.
    eui::RectOf(ballShop->node())->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    eui::RectOf(ballShop->node())->SetAnchoredPosition({-64.0f, -4.0f});
    top->m_btnBallShop = ballShop;
    top->m_objNewBallAlert =
        L::Picture(ballShop->node(), "NewBallAlert", {32.0f, 32.0f}, {26.0f, 26.0f}, ArtPaths::UI::kAlertDot)
            ->node();
    // The dot starts hidden. ChangeNewBallAlert shows it and a tap on the ball shop hides it
    // again.
    top->m_objNewBallAlert->SetActive(false);

    top->m_textLevel = L::Label(root, "Level", {0.0f, 44.0f}, {380.0f, 40.0f}, 30.0f, L::kTextSoft);
    top->m_textScore = L::Label(root, "Score", {0.0f, 4.0f}, {380.0f, 58.0f}, 50.0f, engine::Color::White());
    top->m_textScore->perCharacter = true;  // counts up through every value while balls fly

    Node* gauge = eui::CreateRectNode(root, "Gauge", {0.0f, -44.0f}, {370.0f, 30.0f});
    L::Picture(gauge, "Back", {}, {370.0f, 30.0f}, ArtPaths::UI::kGaugeBar);
    // Starts with no width; ChangeScore sets it from GaugeWidth.
    eui::Image* fill =
        L::Picture(gauge, "Fill", {kStarGaugeLeft, 0.0f}, {0.0f, 20.0f}, ArtPaths::UI::kGaugeFill);
    // With the pivot on the left edge, a change of width grows the fill to the right and leaves
    // its left end in place. A centred pivot would make it grow both ways.
    eui::RectOf(fill->node())->SetPivot({0.0f, 0.5f});
    eui::RectOf(fill->node())->SetAnchoredPosition({kStarGaugeLeft, 0.0f});
    top->m_gaugeFill = eui::RectOf(fill->node());
    // Distances from the fill's left end, in the same units as GaugeWidth. With the default values
    // they are 110, 220 and 346, which puts the marks at x -63, 47 and 173.
    const float marks[3] = {top->m_secondGaugeValue * 0.5f, top->m_secondGaugeValue, top->m_maxGaugeValue};
    for (int k = 0; k < 3; ++k) {
        const Vector2 at{kStarGaugeLeft + marks[k], 2.0f};
        L::Picture(gauge, "StarPad" + std::to_string(k), at, {44.0f, 44.0f}, ArtPaths::UI::kStarEmpty);
        // The full star lies over its empty pad at the same spot, so showing a star is just a
        // matter of activating this node.
        top->m_objStars[static_cast<std::size_t>(k)] =
            L::Picture(gauge, "Star" + std::to_string(k), at, {48.0f, 48.0f}, ArtPaths::UI::kStarFull)
                ->node();
    }

    // Below the bar on the right: the gem balance, which opens the gem shop.
    eui::Button* gemShop = L::IconButton(root, "gemShop", {-122.0f, -40.0f}, {200.0f, 58.0f},
                                         ArtPaths::UI::kGemCounter, nullptr, {});
    eui::RectOf(gemShop->node())->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    eui::RectOf(gemShop->node())->SetAnchoredPosition({-122.0f, -40.0f});
    L::Picture(gemShop->node(), "Gem", {-70.0f, 0.0f}, {44.0f, 44.0f}, ArtPaths::Field::kGem);
    L::Picture(gemShop->node(), "Plus", {74.0f, 0.0f}, {36.0f, 36.0f}, ArtPaths::UI::kIconPlus);
    top->m_textGem =
        L::Label(gemShop->node(), "Count", {2.0f, 0.0f}, {100.0f, 44.0f}, 32.0f, engine::Color::White());
    top->m_btnGemShop = gemShop;

    // Gems still flying in this turn, left of the balance.
    Node* panelSlot =
        eui::CreateRectNode(root, "GemPanelSlot", {-300.0f, -40.0f}, {140.0f, 52.0f}, {1.0f, 0.0f});
    // The slide moves this inner node, not the slot, so its local x stays relative to the slot's
    // anchored place.
    Node* panel = eui::CreateRectNode(panelSlot, "GemPanel", {}, {140.0f, 52.0f});
    L::Picture(panel, "Back", {}, {140.0f, 52.0f}, ArtPaths::UI::kGemCounter);
    L::Picture(panel, "Gem", {-42.0f, 0.0f}, {36.0f, 36.0f}, ArtPaths::Field::kGem);
    top->m_textGemPanel = L::Label(panel, "Count", {14.0f, 0.0f}, {80.0f, 40.0f}, 30.0f, L::kGemColour);
    top->m_groupGemPanel = panel->AddBehaviour<eui::CanvasGroup>();
    top->m_objGemPanel = panel;
    // OnEnable wires only the buttons that are already set, so the root has to stay inactive until
    // the references above are stored.
    root->SetActive(true);
    return top;
}

void UIIngameTop::OnEnable() {
    using Ingame = Controller::Ingame;
    // The order of these tokens matters: OnDisable removes each one from its event by the same
    // index.
    m_tokens[0] = Ingame::m_eventChangeScore.Add([this] { ChangeScore(); });
    m_tokens[1] = Ingame::m_eventChangeGemCount.Add([this] { ChangeIngameGem(); });
    m_tokens[2] = Controller::Setting::m_eventChangeLanguage.Add([this] { ChangeLanguage(); });
    m_tokens[3] = Controller::Shop::m_eventChangeNewBallAlert.Add([this] { ChangeNewBallAlert(); });
    m_tokens[4] = Controller::User::m_eventChangeGem.Add([this] { ChangeGem(); });
    if (m_btnPause) {
        m_clickTokens[0] = m_btnPause->onClick.Add([this] { OnClickPause(); });
    }
    if (m_btnBallShop) {
        m_clickTokens[1] = m_btnBallShop->onClick.Add([this] { OnClickBallShop(); });
    }
    if (m_btnGemShop) {
        m_clickTokens[2] = m_btnGemShop->onClick.Add([this] { OnClickShop(); });
    }
    // The stars go dark before ChangeScore runs below, which lights those the current score has
    // earned.
    for (auto& star : m_objStars) {
        if (star) {
            star->SetActive(false);
        }
    }
    // The value -1 differs from a score of 0, so the ChangeScore call below starts a count and the
    // label gets its text even at the start of a level.
    m_prevScore = -1;
    m_shownScore = -1;
    m_countT = -1.0f;
    m_gemPanelShown = false;
    m_slideElapsed = -1.0f;
    // Puts the gem panel back to hidden, at rest and transparent, before ChangeIngameGem decides
    // whether it has to slide in.
    if (m_objGemPanel) {
        m_objGemPanel->SetLocalPosition({kPanelRestX, 0.0f, 0.0f});
    }
    if (m_groupGemPanel) {
        m_groupGemPanel->alpha = 0.0f;
    }
    // The events report only later changes, so the present values are fetched once by hand.
    ChangeLanguage();
    ChangeGem();
    ChangeScore();
    ChangeIngameGem();
}

void UIIngameTop::OnDisable() {
    using Ingame = Controller::Ingame;
    Ingame::m_eventChangeScore.Remove(m_tokens[0]);
    Ingame::m_eventChangeGemCount.Remove(m_tokens[1]);
    Controller::Setting::m_eventChangeLanguage.Remove(m_tokens[2]);
    Controller::Shop::m_eventChangeNewBallAlert.Remove(m_tokens[3]);
    Controller::User::m_eventChangeGem.Remove(m_tokens[4]);
    if (m_btnPause) {
        m_btnPause->onClick.Remove(m_clickTokens[0]);
    }
    if (m_btnBallShop) {
        m_btnBallShop->onClick.Remove(m_clickTokens[1]);
    }
    if (m_btnGemShop) {
        m_btnGemShop->onClick.Remove(m_clickTokens[2]);
    }
    // Clears the tokens so that none from this enabled period is used again after the next
    // OnEnable.
    m_tokens = {};
    m_clickTokens = {};
}

float UIIngameTop::GaugeWidth(int score) const {
    const int second = Data::Ingame::secondStarScore;
    const int max = Data::Ingame::maxStarScore;
    if (score < second) {
        // Guards the division when no second star score is set.
        return second > 0 ? m_secondGaugeValue * static_cast<float>(score) / static_cast<float>(second)
                          : 0.0f;
    }
    if (score < max) {
        // This point is reached only with second <= score < max, so the divisor is above zero.
        return m_secondGaugeValue + (m_maxGaugeValue - m_secondGaugeValue) *
                                        static_cast<float>(score - second) / static_cast<float>(max - second);
    }
    return m_maxGaugeValue;
}

// The active flag doubles as the record of what was already awarded: the sound plays once per
// star, though ChangeScore calls this on each score change.
void UIIngameTop::ShowStar(int index) {
    Node* star = m_objStars[static_cast<std::size_t>(index)].Get();
    if (star && !star->activeSelf()) {
        SoundManager::Cues().Play("starPoint");
        star->SetActive(true);
    }
}

void UIIngameTop::ChangeScore() {
    const int score = Data::Ingame::score;
    // The first star needs no threshold; any score above zero earns it.
    if (score > 0) {
        ShowStar(0);
    }
    if (score >= Data::Ingame::secondStarScore && Data::Ingame::secondStarScore > 0) {
        ShowStar(score < Data::Ingame::maxStarScore ? 1 : 2);
    }
    if (m_gaugeFill) {
        // The gauge jumps straight to its new width; only the number counts up.
        m_gaugeFill->SetWidth(std::clamp(GaugeWidth(score), 0.0f, m_maxGaugeValue));
    }
    // A change during a count restarts it from the number on screen, so the label never jumps
    // back. If it shows 150 on the way to 200 and the score becomes 300, the new count runs from
    // 150 to 300.
    if (m_shownScore != score) {
        m_countStart = m_shownScore;
        m_countT = 0.0f;
        if (m_textScore) {
            // Enlarges the label at once; Update shrinks it back as the count proceeds.
            m_textScore->node()->SetLocalScale({1.12f, 1.12f, 1.0f});
        }
    }
    m_prevScore = score;
}

// m_shownScore keeps the raw value, while the text is held at 0 or above because a count can begin
// at -1.
void UIIngameTop::ShowScore(int value) {
    m_shownScore = value;
    if (m_textScore) {
        L::FormatThousands(std::max(value, 0), m_scoreText);
        m_textScore->text = m_scoreText;
    }
}

void UIIngameTop::Update() {
    const float dt = engine::Time::deltaTime();
    // A run's line names the turn in play; it moves on when the next turn is ready to shoot.
    if (EndlessRun::IsActive() && Data::Ingame::m_state == GAME_STATE::READY &&
        m_runTurn != EndlessRun::Turns() + 1) {
        // ChangeLanguage also stores the new turn in m_runTurn, which makes the condition false
        // again until the next turn.
        ChangeLanguage();
    }
    if (m_countT >= 0.0f) {
        m_countT += kCountSpeed * dt;
        // The target is read on each frame, so the count ends on the score as it is at that
        // moment.
        const int target = Data::Ingame::score;
        if (m_countT >= 1.0f) {
            m_countT = -1.0f;
            // The last step writes the target itself, so rounding in the steps before cannot leave
            // the label short.
            ShowScore(target);
        } else {
            ShowScore(m_countStart + static_cast<int>(m_countT * static_cast<float>(target - m_countStart)));
        }
        if (m_textScore) {
            // The scale falls in a line from 1.12 to 1: halfway through it is 1.06. Once the count
            // has ended m_countT is negative, and the scale is exactly 1.
            const float s = 1.0f + 0.12f * std::max(0.0f, m_countT < 0.0f ? 0.0f : 1.0f - m_countT);
            m_textScore->node()->SetLocalScale({s, s, 1.0f});
        }
    }
    if (m_slideElapsed >= 0.0f && m_objGemPanel) {
        m_slideElapsed += dt;
        // Time since the delay ran out; while it is negative the panel holds its position and
        // alpha.
        const float t = m_slideElapsed - m_slideDelay;
        if (t >= 0.0f) {
            // Movement and fade share a start but have their own lengths, each capped at 1. A
            // length of zero counts as finished and avoids the division.
            const float move = m_slideMoveTime > 0.0f ? std::min(t / m_slideMoveTime, 1.0f) : 1.0f;
            const float fade = m_fadeTime > 0.0f ? std::min(t / m_fadeTime, 1.0f) : 1.0f;
            m_objGemPanel->SetLocalPosition({m_slideFromX + (m_slideToX - m_slideFromX) * move, 0.0f, 0.0f});
            if (m_groupGemPanel) {
                m_groupGemPanel->alpha = m_fadeFrom + (m_fadeTo - m_fadeFrom) * fade;
            }
            // The slide goes idle only when the slower of the two is done.
            if (move >= 1.0f && fade >= 1.0f) {
                m_slideElapsed = -1.0f;
            }
        }
    }
}

// Starts from the panel's present position and alpha, so a caller that wants another starting
// point has to place the panel before calling this. Update does the moving.
void UIIngameTop::StartSlide(float toX, float toAlpha, float delay, float moveTime, float fadeTime) {
    m_slideFromX = m_objGemPanel ? m_objGemPanel->localPosition().x : toX;
    m_slideToX = toX;
    m_fadeFrom = m_groupGemPanel ? m_groupGemPanel->alpha : toAlpha;
    m_fadeTo = toAlpha;
    m_slideDelay = delay;
    m_slideMoveTime = moveTime;
    m_fadeTime = fadeTime;
    m_slideElapsed = 0.0f;
}

void UIIngameTop::ChangeIngameGem() {
    const int count = Data::Ingame::gemCount;
    // The last number is left in place when the count drops to 0, so the panel does not show "+0"
    // while it fades out.
    if (m_textGemPanel && count > 0) {
        m_textGemPanel->text = engine::Format("+{0}", count);
    }
    m_slideElapsed = -1.0f;  // every change stops the running slide first
    if (count > 0 && !m_gemPanelShown) {
        m_gemPanelShown = true;
        if (m_objGemPanel) {
            m_objGemPanel->SetLocalPosition({kPanelHiddenX, 0.0f, 0.0f});
        }
        // Slides from 250 to 0 in 0.5 seconds, and is fully visible after 0.4.
        StartSlide(0.0f, 1.0f, 0.0f, 0.5f, 0.4f);
    } else if (count <= 0 && m_gemPanelShown) {
        m_gemPanelShown = false;
        // Waits half a second, then leaves; the fade ends at 0.7 seconds and the slide at 0.8.
        StartSlide(kPanelHiddenX, 0.0f, 0.5f, 0.3f, 0.2f);
    } else if (count <= 0 && m_objGemPanel) {
        m_objGemPanel->SetLocalPosition({kPanelRestX, 0.0f, 0.0f});
    }
}

void UIIngameTop::ChangeGem() {
    const auto& user = Data::User::userData.saveData;
    if (m_textGem) {
        std::string text;
        // Shows 0 while there is no save data.
        L::FormatThousands(user ? user->gem : 0, text);
        L::SetFitted(*m_textGem, std::move(text), 32.0f);
    }
}

void UIIngameTop::ChangeLanguage() {
    if (m_textLevel && EndlessRun::IsActive()) {
        // Turns() + 1 is the turn in play: after 4 turns the line names turn 5. Update compares
        // against this stored number.
        m_runTurn = EndlessRun::Turns() + 1;
        L::SetFitted(*m_textLevel, EndlessTexts::HudLine(m_runTurn), 30.0f);
    } else if (m_textLevel) {
        L::SetFitted(*m_textLevel,
                     engine::Format("{0} {1}", L::Translate(TranslateKeys::kLevel), Data::Ingame::level),
                     30.0f);
    }
}

void UIIngameTop::ChangeNewBallAlert() {
    if (m_objNewBallAlert) {
        m_objNewBallAlert->SetActive(true);
    }
}

void UIIngameTop::OnClickPause() {
    UIManager* ui = UIManager::Instance();
    // The pause popup does not open over an exclamation popup.
    if (!ui || ui->GetOpenPopup<UIPopupExclamation>()) {
        return;
    }
    L::OpenOrNotice("UIPopupPause", TranslateKeys::kPauseTitle);
}

void UIIngameTop::OnClickBallShop() {
    if (m_objNewBallAlert) {
        // Opening the ball shop counts as having seen the new ball, so the dot goes out.
        m_objNewBallAlert->SetActive(false);
    }
    L::OpenOrNotice("UIPopupShop", IngameKeys::kBallShop);
}

void UIIngameTop::OnClickShop() {
    AnalyticsManager::Instance().ClickIngameShop(Data::Ingame::level);
    L::OpenOrNotice("UIPopupShop", IngameKeys::kGemShop);
}
