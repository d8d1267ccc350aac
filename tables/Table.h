#pragma once

#include "tables/TableBrickRecords.h"
#include "tables/TableRecords.h"

#include <vector>

// The data tables, loaded once at start-up. Level maps are read per level (Table::Map, in
// field/TableMap.h) and are not part of the bound tables.
namespace Table {

struct Achievement {
    static inline std::vector<TableAchievementGameService> tableAchievementGameServices;
};
struct Background {
    static inline std::vector<TableBackground> tableBackgrounds;
};
struct Ball {
    static inline std::vector<TableBall> tableBalls;
};
struct Brick {
    static inline std::vector<TableBrick> tableBricks;
    static inline std::vector<TableBrickShape> tableBrickShape;
    static inline std::vector<TableBrickHpPosi> tableBrickHpPosi;
};
struct DailyBonus {
    static inline std::vector<TableDailyBonus> dailyBonus;
};
struct Help {
    static inline std::vector<TableHelp> tableHelps;
};
struct Inhouse {
    static inline std::vector<TableInhouse> tableInhouses;
};
struct Item {
    static inline std::vector<TableItem> tableItems;
    static inline std::vector<TableStartItem> tableStartItems;
};
struct Level {
    static inline std::vector<TableLevel> tableLevels;
};
struct Pass {
    static inline std::vector<TablePass> tablePasses;
};
struct PlayTime {
    static inline std::vector<TablePlayTime> tablePlayTimes;
};
struct Reward {
    static inline std::vector<TableDailyFreeReward> tableDailyFreeRewards;
};

// Calls f(pathWord, table) for every bound table, in loading order.
template <class F>
void ForEachBinding(F&& f) {
    f("achievement_gameservice", Achievement::tableAchievementGameServices);
    f("bg", Background::tableBackgrounds);
    f("ball", Ball::tableBalls);
    f("brick", Brick::tableBricks);
    f("brickShape", Brick::tableBrickShape);
    f("brickHpPosi", Brick::tableBrickHpPosi);
    f("dailyBonus", DailyBonus::dailyBonus);
    f("help", Help::tableHelps);
    f("inhouse", Inhouse::tableInhouses);
    f("item", Item::tableItems);
    f("startItem", Item::tableStartItems);
    f("level", Level::tableLevels);
    f("pass", Pass::tablePasses);
    f("playTime", PlayTime::tablePlayTimes);
    f("dailyFreeReward", Reward::tableDailyFreeRewards);
}

// Loads every bound table from "Table/{0}"; a table that fails is logged, left empty, and loading
// goes on. Returns the number of tables that failed.
int LoadAll();
// The start sequence's name for LoadAll.
inline int LoadData() {
    return LoadAll();
}
// Empties every bound table.
void Clear();

// First row for which pred holds, scanning in table order; null when none does.
template <class Row, class Pred>
const Row* FindRow(const std::vector<Row>& table, Pred&& pred) {
    for (const Row& row : table) {
        if (pred(row)) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace Table
