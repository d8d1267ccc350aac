#pragma once

#include "data/DataRecords.h"

#include "engine/core/Event.h"
#include "tables/TableEnums.h"

namespace Controller {

// Counts and unlocks of the in-game items and the start items, grants, purchases and use.
struct Item {
    // Fired after every change of an item's or a start item's count made here (not after
    // pending grants).
    static inline engine::Event m_eventChangeItemCount;

    // Start pass: unlock checks against the open level, then the pending items and start items.
    static void Init();

    // Both unlock checks against the level of Data::Level::GetLastOpenLevelData().
    static void CheckOpenItem();
    // In-game items: OPEN on their opening level, COMPLETE once past it; never back.
    static void CheckOpenItem(int level);
    // Start items: OPEN for good once the level reaches their openLevel.
    static void CheckOpenStartItem(int level);

    // Credit items now (ignored when no item has that type).
    static void AddItem(ITEM_TYPE type, int count);
    static void AddStartItem(START_ITEM_TYPE type, int count);
    // Grant items to be credited later (reward popup, next start); no event.
    static void AddPreItem(ITEM_TYPE type, int count);
    static void AddPreStartItem(START_ITEM_TYPE type, int count);
    // Credit every pending grant, in table order.
    static void CheckPrevItem();
    static void CheckPrevStartItem();

    // Spends one price of gems for one item. False (nothing spent) when the balance is short.
    static bool BuyItem(const ItemData& item);
    // One item for a watched ad.
    static void AddIngameAdsItem(ITEM_TYPE type);
    // Takes `count` when any is owned (never below 0); the event fires in every case.
    static void UseItem(ITEM_TYPE type, int count);
    static void UseStartItem(START_ITEM_TYPE type, int count);
};

}  // namespace Controller
