#pragma once

#include "ingame/AnalyticsSink.h"

#include "tables/TableEnums.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {
class Rng;
}

// The in-game item a level gives for free, as the item records describe it.
struct FreeItemSource {
    ITEM_TYPE type = ITEM_TYPE::ADD_BALL;
    bool isUseInfiniteInGuide = false;
};

// What the in-game record reads from, or tells, the progression, item and analytics layers. Each
// hook is optional: an empty one is skipped (or, for queries, falls back as noted). The owners of
// those layers install their hooks at start-up; tests set their own.
struct IngameHooks {
    // Number of the last level in the level table; nothing means "no clamp". Default: the last
    // row of Table::Level.
    std::function<std::optional<int>()> lastLevel;
    // Number of the last cleared level (0 when unset).
    std::function<int()> lastClearLevel;
    // The in-game item whose openLevel is the level; default: scans Table::Item.
    std::function<std::optional<FreeItemSource>(int level)> findFreeItem;
    // Controller.Level.SetEnableAdsSplash.
    std::function<void(bool isEnable)> setEnableAdsSplash;
    // Controller.Item.UseStartItem: takes `count` of a start item from the inventory.
    std::function<void(START_ITEM_TYPE type, int count)> useStartItem;
    // Where the start-item events go (EquipStartItem, UseStartItem); null: none are reported.
    AnalyticsSink* analytics = nullptr;
    // Source of the brick sprite-set draw; null means engine::Rng::Global().
    engine::Rng* rng = nullptr;

    // Hooks that only read the data tables.
    static IngameHooks Defaults();
};
