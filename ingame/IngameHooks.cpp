/*
 * Fills the two queries that data tables can answer and leaves the other hooks at their member
 * defaults; the tables are read on each call, not when Defaults runs.
 */
#include "ingame/IngameHooks.h"

#include "tables/Table.h"

IngameHooks IngameHooks::Defaults() {
    IngameHooks hooks;
    hooks.lastLevel = []() -> std::optional<int> {
        const auto& levels = Table::Level::tableLevels;
        if (levels.empty()) {
            return std::nullopt;
        }
        // Relies on the rows being sorted by lv.
        return levels.back().lv;
    };
    hooks.findFreeItem = [](int level) -> std::optional<FreeItemSource> {
        const TableItem* item = Table::FindRow(
            Table::Item::tableItems, [level](const TableItem& row) { return row.openLevel == level; });
        if (!item) {
            return std::nullopt;
        }
        return FreeItemSource{static_cast<ITEM_TYPE>(item->index), item->infiniteGuide};
    };
    return hooks;
}
