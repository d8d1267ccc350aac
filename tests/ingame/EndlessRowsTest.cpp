/*
 * Tests the rows of an endless run on two levels: EndlessRows alone, as a generator driven by seed
 * and turn, and EndlessRun, which feeds such rows into the shared in-game record. The generator is
 * asked for turns in rising order from 1. The run test plays the part of the field, using up
 * columns and then calling FeedRows, and there is no fixture, so it cleans the static state
 * itself.
 */
#include "ingame/EndlessRows.h"
#include "ingame/EndlessRun.h"
#include "ingame/IngameData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Flattens the rows into text, one line per turn, so two runs can be compared with a single string
// check. Bricks give x, hp, t and e; items are marked with a leading i, so they cannot be mistaken
// for bricks.
std::string RowsText(std::uint64_t seed, int turns) {
    EndlessRows rows(seed, 11);
    std::string text;
    for (int turn = 1; turn <= turns; ++turn) {
        const auto row = rows.Next(turn);
        for (const auto& b : row.bricks) {
            text += std::to_string(b.x) + ":" + std::to_string(b.hp) + ":" + std::to_string(b.t) + ":" +
                    std::to_string(b.e) + " ";
        }
        for (const auto& i : row.items) {
            text += "i" + std::to_string(i.x) + ":" + std::to_string(i.buff) + " ";
        }
        text += "\n";
    }
    return text;
}

TEST(EndlessRows, SameSeedSameRowsAndEveryRowHasBricksAndARing) {
    EXPECT_EQ(RowsText(7, 200), RowsText(7, 200));
    EXPECT_NE(RowsText(7, 50), RowsText(8, 50));
    EndlessRows rows(3, 11);
    int lastHp = 0;
    bool eventSeen = false;
    for (int turn = 1; turn <= 300; ++turn) {
        SCOPED_TRACE(turn);
        const auto row = rows.Next(turn);
        ASSERT_FALSE(row.bricks.empty());
        // This has to stop the test on an empty list, because front() is read right after it.
        ASSERT_FALSE(row.items.empty());
        EXPECT_EQ(row.items.front().buff, static_cast<int>(BUFF_TYPE::ADD_BALL_1));
        for (const auto& b : row.bricks) {
            ASSERT_TRUE(b.x >= 0 && b.x < 11);
            for (const auto& i : row.items) {
                EXPECT_NE(i.x, b.x);  // never an item under a brick
            }
            // Events come only once the levels' order has brought the first of them.
            if (b.e >= 0) {
                EXPECT_GE(turn, 22);
                eventSeen = true;
            }
        }
        // Hit points may stay level from one turn to the next but may not drop.
        EXPECT_GE(EndlessRows::HitPoints(turn), lastHp);
        lastHp = EndlessRows::HitPoints(turn);
    }
    // Without this the turn 22 check would also pass for a generator that makes no events.
    EXPECT_TRUE(eventSeen);
}

TEST(EndlessRun, DailySeedIsTheDatesAndDatesDiffer) {
    const auto christmas = RunDate::FromText("2026-12-25");
    ASSERT_TRUE(christmas);
    EXPECT_EQ(EndlessRun::DailySeed(*christmas), EndlessRun::DailySeed(RunDate{2026, 12, 25}));
    EXPECT_NE(EndlessRun::DailySeed(*christmas), EndlessRun::DailySeed(RunDate{2026, 12, 26}));
    EXPECT_NE(EndlessRun::DailySeed(*christmas), EndlessRun::DailySeed(RunDate{2025, 12, 25}));
    EXPECT_EQ(christmas->ToText(), "2026-12-25");
    // Each text breaks one rule: no 29 February in 2026, no month 13, nothing after the day, a
    // four-digit year, not empty, and no 31 April.
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-12-25x", "26-12-25", "", "2024-04-31"}) {
        EXPECT_FALSE(RunDate::FromText(bad)) << bad;
    }
    EXPECT_TRUE(RunDate::FromText("2024-02-29"));
}

TEST(EndlessRun, FeedingKeepsARowInReserveSoTheRunIsNeverClear) {
    using D = Data::Ingame;
    const TableMap map = EndlessRun::Start(RUN_MODE::ENDLESS, 11);
    // mapX and mapY are set before SetBlockData, and the column length check below relies on the
    // same mapY.
    D::mapX = map.w;
    D::mapY = GetMapY(map.w);
    Controller::Ingame::SetBlockData(map);
    ASSERT_EQ(static_cast<int>(D::m_arrayLineTiles.front().arrayTiles.size()), D::mapY + 1);
    for (int turn = 1; turn <= 40; ++turn) {
        // The field takes every column's next row and destroys every brick it has seen.
        for (auto& line : D::m_arrayLineTiles) {
            line.current = static_cast<int>(line.arrayTiles.size());
        }
        // Emptied each turn, so bricks found after FeedRows must have come from that call.
        D::m_listMissionBrick.clear();
        EndlessRun::FeedRows();
        ASSERT_EQ(EndlessRun::Turns(), turn);
        for (const auto& line : D::m_arrayLineTiles) {
            // With current at the old end, a column of 20 cells must have at least 22 after
            // feeding: one row to take next and one still in reserve.
            ASSERT_GE(static_cast<int>(line.arrayTiles.size()) - line.current, 2);
        }
        ASSERT_FALSE(D::m_listMissionBrick.empty());
    }
    EXPECT_GT(EndlessRun::Bricks(), 0);
    EndlessRun::Stop();
    EXPECT_FALSE(EndlessRun::IsActive());
    Data::Ingame::Clear();
}

}  // namespace
