/*
 * Shows one in-game item as a button and passes presses to the round. SetData stores the item
 * record, and Refresh turns it, together with the round's bomb-map flag and free-item offer, into
 * a Look that says which parts are visible. LookFor does that without touching any node, so the
 * rules sit in one place and Refresh only applies them. Events for the free item, the item count
 * and the language each trigger a full Refresh.
 */
#include "ui/ingame/UIIngameItem.h"

#include "art/ArtPaths.h"
#include "data/DataRecords.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerItem.h"
#include "progress/ControllerSetting.h"
#include "round/GameManager.h"
#include "save/SaveRecords.h"
#include "ui/SpriteManager.h"
#include "ui/TranslateKeys.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/UIFreeItem.h"
#include "ui/ingame/UIInfiniteFreeItem.h"

#include <string>

namespace eui = engine::ui;
using engine::Node;
using engine::Vector2;
namespace L = IngameLayout;

UIIngameItem* UIIngameItem::Build(Node* parent, const std::string& name, Vector2 position) {
    eui::Button* button =
        L::IconButton(parent, name, position, {116.0f, 116.0f}, ArtPaths::UI::kButtonRound, nullptr, {});
    Node* n = button->node();
    // OnEnable hooks the click only if m_button is set, so the node has to sleep until the fields
    // below are filled.
    n->SetActive(false);  // wakes once whole
    auto* item = n->AddBehaviour<UIIngameItem>();
    item->m_button = button;
    // Has no sprite yet; SetData chooses it by item type.
    item->m_imgIcon = L::Picture(n, "Icon", {0.0f, 4.0f}, {80.0f, 80.0f}, nullptr);
    item->m_imgIcon->preserveAspect = true;

    Node* count = L::Picture(n, "Count", {42.0f, 40.0f}, {44.0f, 44.0f}, ArtPaths::UI::kAlertDot)->node();
    item->m_objCount = count;
    item->m_textCount = L::Label(count, "Text", {0.0f, 1.0f}, {40.0f, 36.0f}, 26.0f, engine::Color::White());

    item->m_freeItem = UIFreeItem::Build(n, "Free");
    item->m_infiniteFreeItem = UIInfiniteFreeItem::Build(n, "Infinite");

    // Created after the icon and the badges so that the dark shade and the padlock lie over them.
    Node* lock = eui::CreateRectNode(n, "Lock", {}, {116.0f, 116.0f});
    eui::Image* shade = L::Picture(lock, "Shade", {}, {100.0f, 100.0f}, ArtPaths::UI::kButtonRound);
    shade->color = engine::Color{0.05f, 0.06f, 0.12f, 0.75f};
    L::Picture(lock, "Padlock", {0.0f, 8.0f}, {44.0f, 52.0f}, ArtPaths::UI::kLock);
    eui::Image* padPicture =
        L::Picture(lock, "Pad", {0.0f, -46.0f}, {112.0f, 32.0f}, ArtPaths::UI::kButtonSecondary);
    padPicture->color = engine::Color{0.16f, 0.18f, 0.36f, 1.0f};
    Node* pad = padPicture->node();
    // Kept apart from the lock as a whole, because a bomb map shows the padlock without the level
    // pad.
    item->m_objLockPad = pad;
    item->m_textOpenLevel =
        L::Label(pad, "Text", {0.0f, 1.0f}, {100.0f, 28.0f}, 22.0f, engine::Color::White());
    item->m_objLock = lock;
    n->SetActive(true);
    return item;
}

// An offer for another item type counts as no offer. An open item with 3 owned and no offer shows
// icon and count; with a matching offer the count gives way to a free badge. On a bomb map only
// the shade and padlock remain.
UIIngameItem::Look UIIngameItem::LookFor(const ItemData& item, bool isBombMap,
                                         const std::optional<FreeItemInfo>& freeItem) {
    const FREE_ITEM_STATE free =
        freeItem && freeItem->type == item.type ? freeItem->state : FREE_ITEM_STATE::NOT_FREE;
    const bool isFree = free != FREE_ITEM_STATE::NOT_FREE;
    // An item without save data is treated as locked and as having none owned.
    const bool locked = !item.saveData || item.saveData->state == LOCK_STATE::CLOSE;
    const bool usable = !locked && !isBombMap;
    const int count = item.saveData ? item.saveData->count : 0;
    Look look;
    look.icon = usable;
    look.count = !isFree && count > 0 && usable;
    // The badge also shows with no offer at all once the owned count is 0, so `free` here does not
    // prove that the item costs nothing.
    const bool freeBadge = (isFree || count == 0) && usable;
    look.infinite = freeBadge && free == FREE_ITEM_STATE::INFINITE_FREE;
    // Splits the badge in two, so the free and infinite views are never on together.
    look.free = freeBadge && !look.infinite;
    look.lock = locked || isBombMap;
    look.lockPad = look.lock && !isBombMap;
    look.openLevel = locked && !isBombMap;
    return look;
}

// Passing null leaves the last look on screen, since Refresh returns early without a record.
void UIIngameItem::SetData(std::shared_ptr<ItemData> itemData) {
    m_itemData = std::move(itemData);
    if (m_imgIcon && m_itemData) {
        m_imgIcon->SetSprite(SpriteManager::GetItemPath(m_itemData->type));
    }
    Refresh();
}

void UIIngameItem::OnEnable() {
    m_tokens[0] = Controller::Ingame::m_eventChangeFreeItem.Add([this] { Refresh(); });
    m_tokens[1] = Controller::Item::m_eventChangeItemCount.Add([this] { Refresh(); });
    m_tokens[2] = Controller::Setting::m_eventChangeLanguage.Add([this] { Refresh(); });
    if (m_button) {
        m_clickToken = m_button->onClick.Add([this] { OnClick(); });
    }
    // Catches up on changes missed while disabled. Before the first SetData it does nothing.
    Refresh();
}

// Removes by the same indexes OnEnable used; the handlers capture `this` and must not stay behind.
void UIIngameItem::OnDisable() {
    Controller::Ingame::m_eventChangeFreeItem.Remove(m_tokens[0]);
    Controller::Item::m_eventChangeItemCount.Remove(m_tokens[1]);
    Controller::Setting::m_eventChangeLanguage.Remove(m_tokens[2]);
    if (m_button) {
        m_button->onClick.Remove(m_clickToken);
    }
    m_tokens = {};
    m_clickToken = 0;
}

void UIIngameItem::Refresh() {
    if (!m_itemData) {
        return;
    }
    const Look look = LookFor(*m_itemData, Data::Ingame::isBombMap, Data::Ingame::freeItemInfo);
    // For references to components, whose node has to be fetched first. The m_obj fields are nodes
    // themselves and are switched directly below.
    auto show = [](auto& ref, bool on) {
        if (ref) {
            ref->node()->SetActive(on);
        }
    };
    show(m_imgIcon, look.icon);
    if (m_objCount) {
        m_objCount->SetActive(look.count);
    }
    // Without save data the old number stays in the text, but it is not seen because the count is
    // then 0 and the badge is off.
    if (m_textCount && m_itemData->saveData) {
        m_textCount->text = std::to_string(m_itemData->saveData->count);
    }
    show(m_freeItem, look.free);
    show(m_infiniteFreeItem, look.infinite);
    if (m_objLock) {
        m_objLock->SetActive(look.lock);
    }
    if (m_objLockPad) {
        m_objLockPad->SetActive(look.lockPad);
    }
    if (m_textOpenLevel) {
        m_textOpenLevel->node()->SetActive(look.openLevel);
        // Written even while hidden, so the text is already in the current language when the lock
        // appears.
        L::SetFitted(*m_textOpenLevel,
                     engine::Format("{0} {1}", L::Translate(TranslateKeys::kLevel), m_itemData->openLevel),
                     22.0f);
    }
}

// Passes the press on whatever the current look is: neither the lock nor the count is tested here.
void UIIngameItem::OnClick() {
    if (m_gameManager && m_itemData) {
        m_gameManager->UseItem(*m_itemData);
    }
}
