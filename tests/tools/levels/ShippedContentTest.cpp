/*
 * Loads the shipped tables and maps once for the whole suite and checks them as a set, for what
 * single files cannot show: that each level has its map, that shapes, events and items all turn
 * up, that difficulty rises, that gems suffice and that no layout repeats. The fixture points the
 * global resource roots at the source assets, fills the static Table data and keeps a copy of each
 * map in s_maps, where level lv sits at index lv - 1. The tests read this shared state and leave
 * the maps as they are, and the teardown clears the tables and restores the roots.
 */
#include "ingame/BrickData.h"
#include "ingame/TableMap.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "field/MapValidator.h"
#include "tables/ConstData.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

const std::filesystem::path kShippedAssetDir = PLINKORA_SOURCE_ASSETS;

// The shipped tables and maps, loaded once through the game's own loaders.
class ContentLevelsShipped : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_savedRoots = engine::Resources::Roots();
        engine::Resources::SetRoots({kShippedAssetDir});
        // The capture must exist before LoadAll so that messages from loading the tables reach it.
        // Its text is copied before the maps are fetched, so s_loadLog covers the tables alone.
        engine::LogCapture log;
        s_failedTables = Table::LoadAll();
        s_loadLog = log.Text();
        for (const TableLevel& row : Table::Level::tableLevels) {
            auto map = Table::Map::GetTableMap(row.lv);
            // A map that fails to load still takes a slot, since skipping it would shift all later
            // levels to the wrong index.
            s_maps.push_back(map ? *map : TableMap{});
        }
    }
    static void TearDownTestSuite() {
        Table::Clear();
        // The brick catalogue is filled by a test, not by the setup, but it is global too and is
        // cleared here with the tables.
        Data::Brick::Clear();
        s_maps.clear();
        engine::Resources::SetRoots(s_savedRoots);
    }

    static inline std::vector<std::filesystem::path> s_savedRoots;
    static inline int s_failedTables = 0;
    static inline std::string s_loadLog;
    static inline std::vector<TableMap> s_maps;  // by level, from 1
};

// Mean hit points of the single-cell bricks that can be broken. Large bricks are left out because
// their hit points stand for several cells and would pull the mean up. A map with no such brick
// gives 0 instead of a division by zero.
float AverageHp(const TableMap& map) {
    long long total = 0;
    int count = 0;
    for (const TableGameBrick& b : map.br) {
        if (b.t != static_cast<int>(BRICK_SHAPE::unbreakable) && b.w * b.h == 1) {
            total += b.hp;
            ++count;
        }
    }
    return count ? static_cast<float>(total) / static_cast<float>(count) : 0.0f;
}

}  // namespace

TEST_F(ContentLevelsShipped, ValidatorFindsNoProblem) {
    std::ostringstream out;
    EXPECT_EQ(ValidateLevels(kShippedAssetDir, out), 0) << out.str();
    // A zero result alone would also fit a run that looked at nothing, so the summary must name
    // the full number of maps and tables.
    EXPECT_NE(out.str().find("levels validate: 1000 maps and 4 tables checked, 0 problems"),
              std::string::npos)
        << out.str();
}

TEST_F(ContentLevelsShipped, EveryTableLoadsAndEveryLevelHasAMap) {
    EXPECT_EQ(s_failedTables, 0);
    EXPECT_TRUE(s_loadLog.empty()) << s_loadLog;
    Table::ForEachBinding(
        [](const char* pathWord, const auto& table) { EXPECT_FALSE(table.empty()) << pathWord; });

    // The size is asserted, not just expected, because the loop below indexes tableLevels by the
    // position in s_maps.
    ASSERT_EQ(Table::Level::tableLevels.size(), static_cast<std::size_t>(ConstData::levelCount));
    for (std::size_t i = 0; i < s_maps.size(); ++i) {
        const TableLevel& row = Table::Level::tableLevels[i];
        EXPECT_EQ(row.lv, static_cast<int>(i) + 1);
        EXPECT_EQ(row.hard, row.lv % 10 == 0 ? 1 : 0) << row.lv;
        EXPECT_EQ(s_maps[i].l, row.lv) << "no map for level " << row.lv;
    }

    // Every outline and number position a brick asks for is in the game's catalogue.
    Data::Brick::LoadData();
    for (const TableMap& map : s_maps) {
        for (const TableGameBrick& b : map.br) {
            const auto shape = static_cast<BRICK_SHAPE>(b.t);
            const auto rotation = static_cast<BRICK_ROTATION_TYPE>(b.r);
            // This must stop the test on failure, as the next check dereferences the same pointer.
            ASSERT_NE(Data::Brick::GetBrickShapeData(shape, rotation), nullptr)
                << map.name << " t=" << b.t << " r=" << b.r;
            // An outline needs three points to enclose an area.
            EXPECT_GE(Data::Brick::GetBrickShapeData(shape, rotation)->arrayPoints.size(), 3u);
            if (b.t >= 1 && b.t <= 4) {
                EXPECT_NE(Data::Brick::GetBrickHpPosiData(shape, rotation), nullptr) << map.name;
            }
        }
    }

    for (const char* text : {"Table/personal_KR", "Table/term_KR"}) {
        auto body = engine::Resources::LoadText(text);
        ASSERT_TRUE(body.has_value()) << text;
        // The word is given as UTF-8 bytes, so the check does not depend on how the compiler reads
        // this source file.
        EXPECT_NE(body->find("\xEA\xB2\x8C\xEC\x9E\x84"), std::string::npos)
            << text << " is not the Korean text";  // 게임
    }
}

TEST_F(ContentLevelsShipped, LevelsBringEveryShapeEventAndItem) {
    std::set<int> shapes, events, buffs, widths;
    int largeBricks = 0;
    int bombMaps = 0;
    for (const TableMap& map : s_maps) {
        bool bomb = false;
        for (const TableGameBrick& b : map.br) {
            shapes.insert(b.t);
            events.insert(b.e);
            // Only squares (t == 0) that cover more than one cell count as large bricks.
            largeBricks += b.t == 0 && b.w * b.h > 1 ? 1 : 0;
            bomb = bomb || b.t == static_cast<int>(BRICK_SHAPE::bomb);
        }
        for (const TableGameBuff& u : map.bu) {
            buffs.insert(u.buff);
        }
        widths.insert(map.w);
        bombMaps += bomb ? 1 : 0;
    }
    // The loops run over the numeric enum values from 0 to the named last one, so an enumerator
    // added after it is checked only once the bound is moved.
    for (int t = 0; t <= static_cast<int>(BRICK_SHAPE::bomb); ++t) {
        EXPECT_TRUE(shapes.count(t)) << "shape " << t;
    }
    for (int e = 0; e <= static_cast<int>(BRICK_EVENT_TYPE::saw_left); ++e) {
        EXPECT_TRUE(events.count(e)) << "event " << e;
    }
    for (int u = 0; u <= static_cast<int>(BUFF_TYPE::SPLASH_BALL); ++u) {
        if (u != static_cast<int>(BUFF_TYPE::MOVING_BAR)) {  // an inert bar; no map uses it
            EXPECT_TRUE(buffs.count(u)) << "item " << u;
        }
    }
    EXPECT_GE(widths.size(), 3u);
    EXPECT_GT(largeBricks, 50);
    EXPECT_GT(bombMaps, 10);
}

TEST_F(ContentLevelsShipped, HitPointsFollowTheBallsAndTenthLevelsStartLower) {
    // The first levels are short and gentle.
    for (int lv = 1; lv <= 20; ++lv) {
        const TableMap& map = s_maps[static_cast<std::size_t>(lv - 1)];
        EXPECT_LE(map.h, 26) << lv;
        EXPECT_LT(AverageHp(map), lv % 10 == 0 ? 30.0f : 20.0f) << lv;
    }
    // Hit points per ball stay in a band while both grow: average over blocks of levels.
    std::vector<float> blockHp;
    // Seven blocks of 140 levels, 21 to 160 up to 861 to 1000. Leaving out the hard tenth levels
    // gives each block 126 levels to average.
    for (int from = 21; from <= 1000; from += 140) {
        float sum = 0.0f;
        int n = 0;
        for (int lv = from; lv < from + 140 && lv <= 1000; ++lv) {
            if (lv % 10 != 0) {
                sum += AverageHp(s_maps[static_cast<std::size_t>(lv - 1)]);
                ++n;
            }
        }
        blockHp.push_back(sum / static_cast<float>(n));
    }
    for (std::size_t i = 1; i < blockHp.size(); ++i) {
        EXPECT_GT(blockHp[i], blockHp[i - 1]) << "block " << i;
    }
    // One ball more for every 15 levels passed: at level 1000 the whole-number division 999 / 15
    // adds 66 to the base count. The last block must then average between 0.4 and 1.2 hit points
    // per ball.
    const int lastBalls = ConstData::baseBallCount + 999 / 15;
    EXPECT_LT(blockHp.back(), static_cast<float>(lastBalls) * 1.2f);
    EXPECT_GT(blockHp.back(), static_cast<float>(lastBalls) * 0.4f);

    // Hit points of each level are tuned to its measured clear rate, so a hard level is harder by
    // its layout: it starts lower and holds more bricks than the normal levels just before it.
    int lower = 0;
    int fuller = 0;
    // Smallest y of any brick, unbreakable ones included; a smaller y is lower on the field. A map
    // without bricks gives its height.
    auto lowestRow = [](const TableMap& map) {
        int row = map.h;
        for (const TableGameBrick& b : map.br) {
            row = std::min(row, b.y);
        }
        return row;
    };
    auto breakable = [](const TableMap& map) {
        return std::count_if(map.br.begin(), map.br.end(), [](const TableGameBrick& b) {
            return b.t != static_cast<int>(BRICK_SHAPE::unbreakable);
        });
    };
    for (int lv = 30; lv <= 1000; lv += 10) {
        const TableMap& hard = s_maps[static_cast<std::size_t>(lv - 1)];
        // Starts above any real row, so the first map compared always replaces it.
        int lowestBefore = 1 << 20;
        double bricksBefore = 0.0;
        // The nine normal levels before the hard one: for lv = 30 these are 21 to 29, which is why
        // the outer loop starts at 30, clear of the hand-made levels.
        for (int k = lv - 9; k < lv; ++k) {
            const TableMap& map = s_maps[static_cast<std::size_t>(k - 1)];
            lowestBefore = std::min(lowestBefore, lowestRow(map));
            bricksBefore += static_cast<double>(breakable(map)) / 9.0;
        }
        // The hard level must start below the lowest of all nine, while its brick count is held
        // only against their average.
        lower += lowestRow(hard) < lowestBefore ? 1 : 0;
        fuller += static_cast<double>(breakable(hard)) > bricksBefore ? 1 : 0;
    }
    EXPECT_GE(lower, 95);  // of 98
    EXPECT_GE(fuller, 80);
}

TEST_F(ContentLevelsShipped, SteadyPlayerAffordsItemsAndContinues) {
    // A player who clears every level in order, with no ads and none of the daily rewards: an
    // item every fifth level once items open, and one 200-gem continue on every hard level.
    const auto& items = Table::Item::tableItems;
    ASSERT_EQ(items.size(), 2u);
    std::map<int, int> owned;
    for (const TableItem& item : items) {
        owned[item.index] = item.count;
    }
    long long gems = 0;
    long long lowest = 0;
    int clears = 0;
    for (int lv = 1; lv <= ConstData::levelCount; ++lv) {
        if (lv % 5 == 0) {
            // The two items take turns: level 5 picks index 1, level 10 index 0, level 15 index 1
            // again. Before its openLevel an item costs nothing and its turn is skipped.
            const TableItem& item = items[static_cast<std::size_t>((lv / 5) % 2)];
            if (lv >= item.openLevel) {
                // The starting stock is used up first, and gems are spent only when none is left.
                if (owned[item.index] > 0) {
                    --owned[item.index];
                } else {
                    gems -= item.price;
                }
            }
        }
        if (lv >= 20 && lv % 10 == 0) {
            gems -= 200;
        }
        // Taken after the level's spending and before its rewards, the poorest moment of the
        // level. As lowest starts at 0, the later check for at least 0 means the balance never
        // went below zero.
        lowest = std::min(lowest, gems);
        // Rewards of the clear: gem bricks (two on average), the level bonus, reached pass steps.
        for (const TableGameBrick& b : s_maps[static_cast<std::size_t>(lv - 1)].br) {
            gems += b.e == static_cast<int>(BRICK_EVENT_TYPE::gems) ? 2 : 0;
        }
        // Every fifth clear pays the level bonus. A level is cleared once here, so clears equals
        // lv.
        if (++clears % 5 == 0) {
            gems += ConstData::lvBonusGem;
        }
        for (const TablePass& step : Table::Pass::tablePasses) {
            gems += step.level == lv ? ConstData::passFreeGem + ConstData::passPayGem : 0;
        }
    }
    EXPECT_GE(lowest, 0);
    EXPECT_GT(gems, 0);
    // The pass reaches the last level, one step at a time.
    ASSERT_FALSE(Table::Pass::tablePasses.empty());
    EXPECT_EQ(Table::Pass::tablePasses.back().level, ConstData::levelCount);
    for (std::size_t i = 1; i < Table::Pass::tablePasses.size(); ++i) {
        EXPECT_GT(Table::Pass::tablePasses[i].level, Table::Pass::tablePasses[i - 1].level);
        // With the strict rise above, steps lie 1 to 5 levels apart, and no level can match two
        // steps in the loop that adds their gems.
        EXPECT_LE(Table::Pass::tablePasses[i].level - Table::Pass::tablePasses[i - 1].level, 5);
    }
}

TEST_F(ContentLevelsShipped, MetaTablesHaveTheirShape) {
    const auto& balls = Table::Ball::tableBalls;
    EXPECT_GE(balls.size(), 20u);
    std::set<int> sizes;
    for (const TableBall& ball : balls) {
        sizes.insert(ball.size);
    }
    // Compares the whole set, so a missing size and an unexpected one both fail.
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(balls.front().require_gemstone, 0);

    const auto& bgs = Table::Background::tableBackgrounds;
    // Asserted because front() on an empty table is undefined.
    ASSERT_GE(bgs.size(), 10u);
    EXPECT_EQ(bgs.front().index, 0);
    EXPECT_EQ(bgs.front().open_level, 0);
    for (std::size_t i = 1; i < bgs.size(); ++i) {
        EXPECT_GT(bgs[i].open_level, bgs[i - 1].open_level);
        EXPECT_LE(bgs[i].open_level, ConstData::levelCount);
    }

    // The daily bonus is a week; its start-item steps name start items that exist.
    const auto& daily = Table::DailyBonus::dailyBonus;
    ASSERT_EQ(daily.size(), 7u);
    for (std::size_t i = 0; i < daily.size(); ++i) {
        EXPECT_EQ(daily[i].index, static_cast<int>(i));
        EXPECT_GT(daily[i].reward_count, 0);
        if (daily[i].type != REWARD_TYPE::GEM) {
            // For rewards other than gems, item_index is a position in tableStartItems, counted
            // from 0, so it must stay below the table's size.
            EXPECT_LT(daily[i].item_index, static_cast<int>(Table::Item::tableStartItems.size()));
        }
    }
    // Items open on hand-made levels that show them off; each is in use by level 20.
    for (const TableItem& item : Table::Item::tableItems) {
        EXPECT_GE(item.openLevel, 2);
        EXPECT_LE(item.openLevel, 20);
        EXPECT_FALSE(item.name.empty());
        EXPECT_FALSE(item.explain.empty());
    }
    for (const TableHelp& page : Table::Help::tableHelps) {
        EXPECT_FALSE(page.name_key.empty());
        EXPECT_FALSE(page.game_guide_key.empty());
    }
}

TEST_F(ContentLevelsShipped, NoTwoLevelsShareALayout) {
    // A layout is where the bricks and items are and what shape they have; hit points aside.
    std::map<std::string, int> seen;
    for (const TableMap& map : s_maps) {
        std::ostringstream layout;
        // Separators keep neighbouring numbers apart: without them x = 1, y = 12 and x = 11, y = 2
        // would both read 112. Rotation and event are not part of the key, so maps that differ
        // only in those count as the same layout.
        layout << map.w << ':';
        for (const TableGameBrick& b : map.br) {
            layout << b.x << ',' << b.y << ',' << b.t << ',' << b.w << 'x' << b.h << ';';
        }
        for (const TableGameBuff& u : map.bu) {
            layout << u.x << ',' << u.y << ',' << u.buff << ';';
        }
        // emplace keeps the entry already there, so on a repeat it->second is the earlier level
        // with this layout.
        const auto [it, fresh] = seen.emplace(layout.str(), map.l);
        EXPECT_TRUE(fresh) << "level " << map.l << " has the layout of level " << it->second;
    }
}
