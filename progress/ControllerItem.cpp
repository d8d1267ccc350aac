/*
 * Changes item counts and unlock states in the save records that hang off the item tables. Grants
 * are either credited at once or parked in prevAddCount until a check pass credits them.
 * Purchases, ad rewards and parked grants all end in AddItem or AddStartItem, so the addition, the
 * warning for an unknown type and the shared count event live there.
 */
#include "progress/ControllerItem.h"

#include "data/DataLoad.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressHooks.h"
#include "progress/ProgressRecords.h"
#include "save/SaveCheck.h"

#include <algorithm>

namespace Controller {

namespace {

// The pointer is borrowed from the table's record and is null when the type has no item or the
// item has no save record.
SaveItem* ItemSave(ITEM_TYPE type) {
    const std::shared_ptr<ItemData> item = Data::Item::GetItemData(type);
    return item ? item->saveData.get() : nullptr;
}

SaveStartItem* StartItemSave(START_ITEM_TYPE type) {
    const std::shared_ptr<StartItemData> item = Data::Item::GetStartItemData(type);
    return item ? item->saveData.get() : nullptr;
}

// Owning 3 and spending 5 leaves 0. A count of 0 or less is left untouched.
void Spend(int& owned, int count) {
    if (owned > 0) {
        owned = std::max(0, owned - count);
    }
}

}  // namespace

void Item::Init() {
    CheckOpenItem();
    CheckPrevItem();
    CheckPrevStartItem();
}

void Item::CheckOpenItem() {
    const std::shared_ptr<LevelData> open = Data::Level::GetLastOpenLevelData();
    // Without an open level no unlock state changes.
    if (!open) {
        return;
    }
    CheckOpenItem(open->level);
    CheckOpenStartItem(open->level);
}

void Item::CheckOpenItem(int level) {
    for (const auto& item : Data::Item::items) {
        // COMPLETE is final, so a later call with a lower level cannot reopen the item.
        if (!item || !item->saveData || item->saveData->state == LOCK_STATE::COMPLETE) {
            continue;
        }
        // For an openLevel of 10, level 9 changes nothing, 10 gives OPEN and 11 gives COMPLETE. A
        // jump from 9 to 12 goes straight to COMPLETE without passing OPEN.
        if (level == item->openLevel) {
            item->saveData->state = LOCK_STATE::OPEN;
        } else if (level > item->openLevel) {
            item->saveData->state = LOCK_STATE::COMPLETE;
        }
    }
}

void Item::CheckOpenStartItem(int level) {
    for (const auto& item : Data::Item::startItems) {
        // Start items have no COMPLETE step here. Comparing with at least openLevel also opens
        // those whose level was skipped.
        if (item && item->saveData && item->saveData->state == LOCK_STATE::CLOSE &&
            level >= item->openLevel) {
            item->saveData->state = LOCK_STATE::OPEN;
        }
    }
}

void Item::AddItem(ITEM_TYPE type, int count) {
    SaveItem* save = ItemSave(type);
    if (!save) {
        engine::Log::Warning(engine::Format("progress: no item of type {0}, grant ignored", type));
        return;
    }
    save->count = Save::AddAmount(save->count, count, "item count");
    if (AnalyticsSink* analytics = ProgressHooks::Get().analytics) {
        // Analytics receives the requested count, whatever AddAmount made of the sum.
        analytics->GetItem(type, count);
    }
    m_eventChangeItemCount.Fire();
}

void Item::AddStartItem(START_ITEM_TYPE type, int count) {
    SaveStartItem* save = StartItemSave(type);
    if (!save) {
        engine::Log::Warning(engine::Format("progress: no start item of type {0}, grant ignored", type));
        return;
    }
    save->count = Save::AddAmount(save->count, count, "start item count");
    m_eventChangeItemCount.Fire();
}

void Item::AddPreItem(ITEM_TYPE type, int count) {
    // An unknown type is dropped here without a log line, unlike a direct credit.
    if (SaveItem* save = ItemSave(type)) {
        save->prevAddCount = Save::AddAmount(save->prevAddCount, count, "pending item count");
    }
}

void Item::AddPreStartItem(START_ITEM_TYPE type, int count) {
    if (SaveStartItem* save = StartItemSave(type)) {
        save->prevAddCount = Save::AddAmount(save->prevAddCount, count, "pending start item count");
    }
}

void Item::CheckPrevItem() {
    for (const auto& item : Data::Item::items) {
        if (item && item->saveData && item->saveData->prevAddCount != 0) {
            const int count = item->saveData->prevAddCount;
            // Cleared first: a listener of the count event sees nothing left pending.
            item->saveData->prevAddCount = 0;
            AddItem(item->type, count);
        }
    }
}

void Item::CheckPrevStartItem() {
    for (const auto& item : Data::Item::startItems) {
        if (item && item->saveData && item->saveData->prevAddCount != 0) {
            const int count = item->saveData->prevAddCount;
            // Zeroing after the credit would also wipe a grant that a listener parks while the
            // count event runs.
            item->saveData->prevAddCount = 0;
            AddStartItem(item->type, count);
        }
    }
}

bool Item::BuyItem(const ItemData& item) {
    const SaveUserData* user = progress::UserSave();
    // The save record is checked before any gems move, because AddItem ignores a grant without one
    // and the price would be lost.
    if (!user || !ItemSave(item.type)) {
        return false;
    }
    if (user->gem < item.price) {
        engine::Log::Warning(engine::Format("progress: item {0} costs {1} gems, {2} owned; not bought",
                                            item.index, item.price, user->gem));
        return false;
    }
    // The price is taken before the item is added, so listeners of the count event run after the
    // charge.
    User::AddGem(-item.price);
    if (AnalyticsSink* analytics = ProgressHooks::Get().analytics) {
        analytics->UseGem(engine::Format("item_{0}", item.index));
    }
    AddItem(item.type, 1);
    return true;
}

void Item::AddIngameAdsItem(ITEM_TYPE type) {
    AddItem(type, 1);
}

void Item::UseItem(ITEM_TYPE type, int count) {
    SaveItem* save = ItemSave(type);
    // Use is reported only when something was owned, and with the requested count: owning 1 and
    // using 3 leaves 0 but reports 3.
    if (save && save->count > 0) {
        Spend(save->count, count);
        if (AnalyticsSink* analytics = ProgressHooks::Get().analytics) {
            analytics->UseItem(type, count);
        }
    }
    m_eventChangeItemCount.Fire();
}

void Item::UseStartItem(START_ITEM_TYPE type, int count) {
    // Start item use is not reported to analytics.
    if (SaveStartItem* save = StartItemSave(type)) {
        Spend(save->count, count);
    }
    m_eventChangeItemCount.Fire();
}

}  // namespace Controller
