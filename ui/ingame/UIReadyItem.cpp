/*
 * Shows one start item in the ready popup and reports presses on it. Its state is not kept here:
 * lock, count and choice are read afresh from the item data and the shared list of chosen items
 * whenever Draw runs. Draw runs on enabling and again on the item count and start item events,
 * while Update just animates the pad that Draw has switched on.
 */
#include "ui/ingame/UIReadyItem.h"

#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/ControllerItem.h"
#include "ui/SoundManager.h"
#include "ui/SpriteManager.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/ingame/IngamePopupFrame.h"

#include <algorithm>
#include <cmath>

using D = Data::Ingame;

// Missing item data or save data counts as locked.
bool UIReadyItem::isUnlocked() const {
    const auto data = Data::Item::GetStartItemData(m_type);
    return data && data->saveData && data->saveData->state != LOCK_STATE::CLOSE;
}

int UIReadyItem::count() const {
    const auto data = Data::Item::GetStartItemData(m_type);
    return data && data->saveData ? data->saveData->count : 0;
}

bool UIReadyItem::isChosen() const {
    const auto& list = D::m_listEnableStartItem;
    return std::find(list.begin(), list.end(), m_type) != list.end();
}

engine::Color UIReadyItem::PadColour(float seconds) {
    const engine::Color white = engine::Color::White();
    const engine::Color purple{0.7f, 0.3f, 0.7f, 1.0f};
    const float phase = std::fmod(std::max(seconds, 0.0f), 1.0f);
    return phase < 0.5f ? engine::Color::Lerp(white, purple, phase / 0.5f)
                        : engine::Color::Lerp(purple, white, (phase - 0.5f) / 0.5f);
}

void UIReadyItem::OnEnable() {
    // The callbacks hold a Ref instead of a bare pointer and check it, so an event that arrives
    // after the item is gone does nothing.
    engine::Ref<UIReadyItem> self(this);
    auto redraw = [self] {
        if (UIReadyItem* v = self.Get()) {
            v->Draw();
        }
    };
    m_countToken = Controller::Item::m_eventChangeItemCount.Add(redraw);
    m_startToken = Controller::Ingame::m_eventChangeStartItem.Add(redraw);
    // The click handler is added once and OnDisable leaves it in place. The token check keeps a
    // second enable from adding another, which would run the action twice per press.
    if (engine::ui::Button* b = m_btn.Get(); b && m_clickToken == 0) {
        m_clickToken = b->onClick.Add([self] {
            if (UIReadyItem* v = self.Get()) {
                SoundManager::Cues().Play("button");
                // Calling an empty std::function throws, so an item with no action set just plays
                // the sound.
                if (v->m_actionClick) {
                    v->m_actionClick(v->m_type);
                }
            }
        });
    }
    m_cycle = 0.0f;
    Draw();
}

void UIReadyItem::OnDisable() {
    Controller::Item::m_eventChangeItemCount.Remove(m_countToken);
    Controller::Ingame::m_eventChangeStartItem.Remove(m_startToken);
    m_countToken = m_startToken = 0;
}

void UIReadyItem::Update() {
    if (engine::ui::Image* pad = m_imgActivePad.Get(); pad && pad->node()->activeSelf()) {
        // Unscaled time keeps the pulse going while the game is paused. The cycle stands still
        // while the pad is hidden.
        m_cycle += engine::Time::unscaledDeltaTime();
        pad->color = PadColour(m_cycle);
    }
}

void UIReadyItem::Draw() {
    // A bomb map closes every start item, even those already unlocked.
    const bool open = isUnlocked() && !D::isBombMap;
    const int owned = count();
    if (engine::ui::Image* icon = m_imgIcon.Get()) {
        icon->SetSprite(SpriteManager::GetStartItemPath(m_type));
        icon->node()->SetActive(open);
    }
    if (engine::ui::Text* t = m_textCount.Get()) {
        IngameText::SetRaw(t, engine::Format("x{0}", owned));
        t->node()->SetActive(open && owned > 0);
    }
    if (engine::Node* plus = m_objPlus.Get()) {
        // The plus and the count share the open state but exclude each other: owning none shows
        // the plus, owning 3 shows "x3".
        plus->SetActive(open && owned == 0);
    }
    if (engine::Node* lock = m_objLock.Get()) {
        lock->SetActive(!open);
    }
    if (engine::ui::Text* t = m_textOpenLevel.Get()) {
        const auto data = Data::Item::GetStartItemData(m_type);
        IngameText::SetRaw(
            t, engine::Format("{0} {1}", TranslateManager::Instance().GetTranslateText(TranslateKeys::kLevel),
                              data ? data->openLevel : 0));
        // Tests the unlock state and not `open`: on a bomb map an unlocked item shows the lock
        // without a level it has already reached.
        t->node()->SetActive(!isUnlocked());
    }
    const bool chosen = isChosen();
    if (engine::ui::Image* pad = m_imgActivePad.Get()) {
        pad->node()->SetActive(chosen);
    }
    if (engine::Node* check = m_objCheck.Get()) {
        check->SetActive(chosen);
    }
    if (engine::Node* pad = m_objDefaultPad.Get()) {
        pad->SetActive(!chosen);
    }
}
