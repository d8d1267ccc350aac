/*
 * Draws one step of the level pass with its free and its premium reward, and animates the shine on
 * rewards that can still be collected. SetData stores the step and the cleared level, names the
 * two buttons and calls Refresh, which draws the level part and passes each reward to DrawReward.
 * Lock and collected flags are worked out anew on each redraw, so after a reward is collected
 * Refresh alone updates the row. Update only moves the shines that DrawReward left active.
 */
#include "ui/meta/UIPassItem.h"

#include "art/ArtPaths.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/TranslateManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/meta/MetaPopup.h"

#include <cmath>

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

namespace {
const Color kLevelDone = Color::FromHex(0x616160);
const Color kLevelOpen = Color::FromHex(0xFFDB43);
}  // namespace

void UIPassItem::SetData(std::shared_ptr<PassData> step, int lastClearLevel) {
    data = std::move(step);
    // The cleared level is a copy, so Refresh does not notice levels cleared later; that takes
    // another SetData.
    clearLevel = lastClearLevel;
    if (data) {
        if (eui::Button* b = m_free.button.Get()) {
            b->node()->SetName(engine::Format("free{0}", data->index));
        }
        if (eui::Button* b = m_premium.button.Get()) {
            b->node()->SetName(engine::Format("premium{0}", data->index));
        }
    }
    Refresh();
}

// A step without data or save data counts as not collected.
bool UIPassItem::IsCollected(bool isFree) const {
    if (!data || !data->saveData) {
        return false;
    }
    return isFree ? data->saveData->getFree : data->saveData->getPremium;
}

void UIPassItem::Refresh() {
    // Without a step the row is left as it was last drawn, not cleared.
    if (!data) {
        return;
    }
    // The step opens when the cleared level reaches its own: for a step at level 10, a cleared
    // level of 9 is locked and 10 is open.
    const bool locked = IsLocked();
    if (eui::Text* t = m_textLevel.Get()) {
        t->node()->SetActive(!locked);
        MetaLayout::SetRaw(
            t,
            engine::Format("{0} {1}", TranslateManager::Instance().GetTranslateText("Normal23"), data->level),
            34.0f, 20.0f);
        // The level turns grey only when both rewards are collected; with one still left it stays
        // yellow.
        t->color = IsCollected(true) && IsCollected(false) ? kLevelDone : kLevelOpen;
    }
    if (eui::Image* lock = m_imgLock.Get()) {
        lock->node()->SetActive(locked);
    }
    if (eui::Image* back = m_imgBack.Get()) {
        back->sprite = locked ? ArtPaths::Meta::kRowPadLocked : ArtPaths::Meta::kRowPad;
    }
    DrawReward(m_free, true);
    DrawReward(m_premium, false);
}

void UIPassItem::DrawReward(Reward& reward, bool isFree) {
    const bool locked = IsLocked();
    const bool collected = IsCollected(isFree);
    if (eui::Button* b = reward.button.Get()) {
        // The button sits on the pad's node, so this hides the whole reward with its gem, amount,
        // check mark and shine. The parts below are still set, each by its own flag.
        b->node()->SetActive(!locked);
    }
    if (eui::Image* pad = reward.pad.Get()) {
        // Collected wins over the kind of reward: both kinds share one pad once taken and differ
        // only before that.
        pad->sprite = collected ? ArtPaths::Meta::kRewardPadCollected
                                : (isFree ? ArtPaths::Meta::kRewardPad : ArtPaths::Meta::kRewardPadPremium);
    }
    if (eui::Image* gem = reward.gem.Get()) {
        gem->node()->SetActive(!collected);
    }
    if (eui::Text* amount = reward.amount.Get()) {
        amount->node()->SetActive(!collected);
        amount->text = engine::Format("x{0}", isFree ? kFreeGems : kPremiumGems);
    }
    if (eui::Image* check = reward.check.Get()) {
        check->node()->SetActive(collected);
    }
    if (eui::Image* shine = reward.shine.Get()) {
        shine->node()->SetActive(!collected && !locked);
    }
}

void UIPassItem::Update() {
    m_shineTime = std::fmod(m_shineTime + engine::Time::unscaledDeltaTime(), 2.8f);
    const float t = m_shineTime / 0.7f;
    // In the first 0.7 s x goes from -110 to 110, passing 0 at 0.35 s. Until 2.8 s it then rests
    // at 220, outside the 180 wide clip.
    const float x = t < 1.0f ? -110.0f + 220.0f * t : 220.0f;
    // Both rewards use the same time, so their shines sweep together. Hidden ones are skipped but
    // the clock runs on, and a shine that becomes active joins in at the current phase.
    for (Reward* r : {&m_free, &m_premium}) {
        if (eui::Image* shine = r->shine.Get(); shine && shine->node()->activeSelf()) {
            eui::RectOf(shine->node())->SetAnchoredPosition({x, 0.0f});
        }
    }
}

UIPassItem* UIPassItem::Build(Node* content) {
    namespace L = IngameLayout;
    eui::Image* back =
        SceneLayout::Panel(content, "Step", {}, {640.0f, kHeight - 10.0f}, ArtPaths::Meta::kRowPad);
    back->SetSliced({36.0f, 36.0f, 36.0f, 36.0f});
    // The row's background takes no raycasts, leaving them to the reward pads and to whatever lies
    // behind the row.
    back->raycastTarget = false;
    Node* row = back->node();
    auto* view = row->AddBehaviour<UIPassItem>();
    view->m_imgBack = back;
    view->m_textLevel = L::Label(row, "Level", {-230.0f, 0.0f}, {170.0f, 50.0f}, 34.0f, kLevelOpen, true);
    view->m_imgLock = L::Picture(row, "Lock", {-230.0f, 0.0f}, {52.0f, 60.0f}, ArtPaths::UI::kLock);
    for (int k = 0; k < 2; ++k) {
        const bool isFree = k == 0;
        Reward& r = isFree ? view->m_free : view->m_premium;
        // These names last until SetData adds the step's index. Both pads also start with the free
        // sprite; the premium one gets its own when DrawReward runs.
        eui::Image* pad = SceneLayout::Panel(row, isFree ? "free" : "premium", {isFree ? 0.0f : 210.0f, 0.0f},
                                             {196.0f, 96.0f}, ArtPaths::Meta::kRewardPad);
        pad->SetSliced({30.0f, 30.0f, 30.0f, 30.0f});
        r.pad = pad;
        r.button = pad->node()->AddBehaviour<eui::Button>();
        Node* clip = eui::CreateRectNode(pad->node(), "ShineClip", {}, {180.0f, 80.0f});
        clip->AddBehaviour<eui::Mask>();
        auto* clipImage = clip->AddBehaviour<eui::Image>();
        clipImage->color = Color::Clear();
        clipImage->raycastTarget = false;
        r.shine = L::Picture(clip, "Shine", {-110.0f, 0.0f}, {40.0f, 96.0f}, ArtPaths::Meta::kShine);
        r.gem = L::Picture(pad->node(), "Gem", {-44.0f, 2.0f}, {48.0f, 48.0f}, ArtPaths::Field::kGem);
        r.amount =
            L::Label(pad->node(), "Amount", {28.0f, 2.0f}, {100.0f, 44.0f}, 32.0f, Color::White(), true);
        r.check =
            L::Picture(pad->node(), "Check", {0.0f, 2.0f}, {56.0f, 56.0f}, ArtPaths::Meta::kClearedMarker);
        if (!isFree) {
            L::Picture(pad->node(), "Crown", {-88.0f, 38.0f}, {40.0f, 40.0f}, ArtPaths::Meta::kPremiumBadge);
        }
    }
    return view;
}
