/*
 * Loads maps by level number through the in-game controller and checks the static field data that
 * this fills: grid size, scale, the record in each cell, the mission list and the bomb flag. That
 * data is shared by the whole program, so a test that loads a map creates a FieldDataFixture
 * first. StartLevel picks and loads the map, MapCell reads one cell of it, and TileAs narrows the
 * cell to the record kind the test expects. The failure tests load broken maps and check the log
 * lines along with the data.
 */
#include "ingame/TableMap.h"
#include "tests/ingame/FieldDataFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using D = Data::Ingame;

// The level has to be set first, since InitData takes no argument and loads the level that is
// current. Callers assert on the result before they read cells.
bool StartLevel(int level) {
    Controller::Ingame::SetLevel(level);
    return Controller::Ingame::InitData();
}

// Map cell (x, y) as loaded, before the field manager feeds it.
const GameTilePtr& MapCell(int x, int y) {
    // The outer index is the column x, the inner one the row y. at() checks both, so a wrong
    // coordinate stops the test rather than reading past the grid. The reference points into the
    // shared field data and must be fetched anew after another load.
    return D::m_arrayLineTiles.at(static_cast<std::size_t>(x)).arrayTiles.at(static_cast<std::size_t>(y));
}

// Compares pointers, so only the very record placed on the field counts, not another one with
// equal values.
bool InMission(const std::shared_ptr<BaseBrickData>& brick) {
    return std::find(D::m_listMissionBrick.begin(), D::m_listMissionBrick.end(), brick) !=
           D::m_listMissionBrick.end();
}

}  // namespace

TEST(FieldSize, RowsAndScaleFollowTheMapWidth) {
    struct Case {
        int level;
        int mapX;
        int mapY;
        float scale;
    };
    // The scale is 11 divided by the number of columns: 11 columns give 1, and 9 give 11/9, about
    // 1.22, so that 9 scaled columns are as wide as 11 plain ones.
    const Case cases[] = {{1, 11, 13, 1.0f}, {2, 9, 10, 11.0f / 9.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FieldDataFixture fixture;
        ASSERT_TRUE(StartLevel(c.level));
        EXPECT_EQ(D::mapX, c.mapX);
        EXPECT_EQ(D::mapY, c.mapY);
        // The row count computed from the width alone has to agree with the one stored by the
        // load.
        EXPECT_EQ(GetMapY(c.mapX), c.mapY);
        EXPECT_FLOAT_EQ(GetFieldScale(c.mapX), c.scale);
        EXPECT_EQ(D::m_arrayTiles.Width(), c.mapX);
        EXPECT_EQ(D::m_arrayTiles.Height(), c.mapY);
        EXPECT_EQ(D::m_arrayLineTiles.size(), static_cast<std::size_t>(c.mapX));
        for (const auto& line : D::m_arrayLineTiles) {
            EXPECT_EQ(line.current, 0);
        }
        // The visible field stays empty until the field manager feeds it.
        for (int x = 0; x < c.mapX; ++x) {
            for (int y = 0; y < c.mapY; ++y) {
                EXPECT_TRUE(D::m_arrayTiles.IsEmpty(x, y));
            }
        }
    }
}

TEST(BrickHpRate, ThresholdsRoundHalvesToEven) {
    struct Case {
        int hp;
        std::array<std::int32_t, 10> rates;
    };
    // Entry i is hp * (9 - i) / 10, rounded, with a half going to the even neighbour. For 25 the
    // raw values start 22.5, 20, 17.5, 15, 12.5 and become 22, 20, 18, 15, 12; rounding halves up
    // would give 23 and 13 instead.
    const Case cases[] = {
        {1, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {5, {4, 4, 4, 3, 2, 2, 2, 1, 0, 0}},
        {10, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {25, {22, 20, 18, 15, 12, 10, 8, 5, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp));
        EXPECT_EQ(GetHpRateValue(c.hp), c.rates);
    }
}

TEST(FieldRecords, EachShapeGetsItsRecordKind) {
    FieldDataFixture fixture;
    ASSERT_TRUE(StartLevel(1));

    // TileAs gives an empty pointer when the cell holds another kind, so each ASSERT_TRUE checks
    // the kind and also guards the reads after it.
    auto normal = TileAs<GameNormalBrickData>(MapCell(0, 0));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->hp, 25);
    EXPECT_EQ(normal->prevHp, 25);
    EXPECT_EQ(normal->color, BRICK_COLOR_TYPE::mint);
    EXPECT_EQ(normal->eventType, BRICK_EVENT_TYPE::NONE);
    EXPECT_FALSE(normal->isLock);
    EXPECT_EQ(normal->hpRateValue, GetHpRateValue(25));
    EXPECT_EQ(normal->centerX, 0.0f);
    EXPECT_EQ(normal->posiX, 0);

    auto locked = TileAs<GameNormalBrickData>(MapCell(1, 0));
    ASSERT_TRUE(locked);
    // The lock shows in two places, the event type and the isLock flag, and both must be set
    // together.
    EXPECT_EQ(locked->eventType, BRICK_EVENT_TYPE::locks);
    EXPECT_TRUE(locked->isLock);

    auto triangle = TileAs<GameNormalBrickData>(MapCell(2, 0));
    ASSERT_TRUE(triangle);
    EXPECT_EQ(triangle->type, BRICK_SHAPE::triangle);
    EXPECT_EQ(triangle->rotation, BRICK_ROTATION_TYPE::ROTATION_180);

    // 2 + 1 > 2: two cells side by side make a large brick.
    auto wide = TileAs<GameBigBrickData>(MapCell(6, 2));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 2);
    EXPECT_EQ(wide->height, 1);
    // The second cell must lead to the same record as the first, not to a copy with its own hp.
    EXPECT_EQ(TileBrick(MapCell(7, 2)), wide);

    auto openClose = TileAs<GameOpenCloseBrickData>(MapCell(0, 3));
    ASSERT_TRUE(openClose);
    EXPECT_TRUE(openClose->isOpen);
    EXPECT_EQ(openClose->color, BRICK_COLOR_TYPE::pink);
    EXPECT_EQ(openClose->hpRateValue, GetHpRateValue(3));

    auto transparent = TileAs<GameTransparentBrickData>(MapCell(1, 3));
    ASSERT_TRUE(transparent);
    EXPECT_FALSE(transparent->isTransparent);
    // This kind has no threshold table, so code that reads HpRates() must expect a null pointer.
    EXPECT_EQ(transparent->HpRates(), nullptr);

    EXPECT_TRUE(TileAs<GameUnbreakBrickData>(MapCell(10, 0)));

    auto bomb = TileAs<GameBombBrickData>(MapCell(8, 10));
    ASSERT_TRUE(bomb);
    // A bomb's centre offset is half that of a 2 x 2 large brick (0.1625 against 0.325), although
    // both cover four cells.
    EXPECT_FLOAT_EQ(bomb->centerX, 0.1625f);
    EXPECT_FLOAT_EQ(bomb->centerY, 0.1625f);
    for (auto [x, y] : {std::pair{9, 10}, std::pair{8, 11}, std::pair{9, 11}}) {
        EXPECT_EQ(TileBrick(MapCell(x, y)), bomb) << x << ", " << y;
    }

    auto item = TileAs<GameBuffData>(MapCell(5, 0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, BUFF_TYPE::ADD_BALL_1);
    EXPECT_FALSE(item->isCollision);
    // Row 19 lies beyond the 13 visible rows of this map, which shows that the line tiles hold the
    // whole map and not just the visible part.
    EXPECT_EQ(TileAs<GameBuffData>(MapCell(9, 19))->type, BUFF_TYPE::LASER_CROSS);
    // Items share the grid with bricks but are not bricks, so asking for the brick base gives
    // nothing.
    EXPECT_FALSE(TileAs<BaseBrickData>(MapCell(5, 0)));
}

TEST(FieldRecords, TwoByTwoBrickFillsItsCellsRightAndUp) {
    FieldDataFixture fixture;
    ASSERT_TRUE(StartLevel(1));
    auto big = TileAs<GameBigBrickData>(MapCell(3, 5));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 2);
    EXPECT_EQ(big->height, 2);
    EXPECT_FLOAT_EQ(big->centerX, 0.325f);
    EXPECT_FLOAT_EQ(big->centerY, 0.325f);
    EXPECT_EQ(big->hpRateValue, GetHpRateValue(10));
    // The entry's own cell (3, 5) is the lower left corner and holds the brick. The other three
    // cells hold small records that point back to it but carry their own coordinates, not those of
    // the origin.
    for (auto [x, y] : {std::pair{4, 5}, std::pair{3, 6}, std::pair{4, 6}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        auto extra = TileAs<GameBigExtraData>(MapCell(x, y));
        ASSERT_TRUE(extra);
        EXPECT_EQ(extra->originBrickData, big);
        EXPECT_EQ(extra->x, x);
        EXPECT_EQ(extra->posiX, x);
        EXPECT_EQ(extra->y, y);
        EXPECT_EQ(extra->posiY, y);
    }
    // The first cells past the brick, at 3 + 2 and 5 + 2, must stay empty.
    EXPECT_FALSE(MapCell(5, 5));
    EXPECT_FALSE(MapCell(3, 7));
}

// The list counts bricks, not cells: the bomb and the 2 x 2 brick cover four cells each, yet add
// one entry each to the eight.
TEST(FieldRecords, MissionListHoldsEveryBreakableBrick) {
    FieldDataFixture fixture;
    ASSERT_TRUE(StartLevel(1));
    // Nine bricks in the map, one of them unbreakable; items never count.
    EXPECT_EQ(D::m_listMissionBrick.size(), 8u);
    EXPECT_FALSE(InMission(TileAs<BaseBrickData>(MapCell(10, 0))));
    EXPECT_TRUE(InMission(TileAs<BaseBrickData>(MapCell(8, 10))));  // the bomb counts too
    EXPECT_TRUE(InMission(TileAs<BaseBrickData>(MapCell(3, 5))));
    for (const auto& brick : D::m_listMissionBrick) {
        EXPECT_NE(brick->type, BRICK_SHAPE::unbreakable);
    }
    EXPECT_TRUE(D::isBombMap);

    // A map of unbreakable bricks and items starts with nothing to destroy.
    ASSERT_TRUE(StartLevel(3));
    // The second load runs in the same fixture, right after a map with eight mission bricks and a
    // bomb. It therefore also shows that a load clears the list and the flag instead of adding to
    // them.
    EXPECT_TRUE(D::m_listMissionBrick.empty());
    EXPECT_FALSE(D::isBombMap);
    EXPECT_TRUE(TileAs<GameBuffData>(MapCell(2, 1)));
}

TEST(FieldRecords, MissingKeysMakeAPlainOneCellBrick) {
    FieldDataFixture fixture;
    ASSERT_TRUE(StartLevel(2));
    auto brick = TileAs<GameNormalBrickData>(MapCell(4, 1));
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->hp, 3);
    // An entry that gives no size counts as 1 x 1, so it takes exactly its own cell.
    EXPECT_EQ(brick->width, 1);
    EXPECT_EQ(brick->height, 1);
    EXPECT_EQ(brick->eventType, BRICK_EVENT_TYPE::NONE);
}

TEST(FieldMapFailure, BrokenMapIsRefusedWithItsNameAndTheRecordIsKept) {
    struct Case {
        int level;
        const char* fault;
    };
    // One case for each way to fail: no file, text that does not parse, valid JSON of the wrong
    // type, and a grid that is too wide.
    const Case cases[] = {{99, "missing"}, {10, "not JSON"}, {13, "an array"}, {14, "100 columns"}};
    FieldDataFixture fixture;
    ASSERT_TRUE(StartLevel(2));
    // This is a copy, and its shared pointers keep the old records alive. A reload could therefore
    // not pass unnoticed by placing new records at the same addresses.
    const auto listBefore = D::m_listMissionBrick;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        D::level = c.level;
        // Created anew for each case, so the count below covers this one attempt.
        engine::LogCapture log;
        EXPECT_FALSE(Controller::Ingame::InitData());
        EXPECT_EQ(log.Lines(), 1);
        EXPECT_TRUE(log.Contains(Table::Map::GetMapPath(c.level))) << log.Text();
        // The attempt in place is left as it was.
        EXPECT_EQ(D::mapX, 9);
        EXPECT_EQ(D::m_listMissionBrick, listBefore);
    }
}

TEST(FieldMapFailure, BadEntriesAreSkippedWithALineNamingTheMap) {
    struct Case {
        int level;
        int skipped;  // log lines
        std::size_t mission;
    };
    // 11: shape 9 and item type 25. 12: cells outside the grid, large bricks sticking out of it,
    // a large brick 0 cells wide and an item left of column 0.
    const Case cases[] = {{11, 2, 1}, {12, 7, 1}};
    // One fixture serves both levels. Each expects a single mission brick, so the second would
    // show 2 if the list were not cleared in between.
    FieldDataFixture fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::LogCapture log;
        ASSERT_TRUE(StartLevel(c.level));
        EXPECT_EQ(log.Lines(), c.skipped) << log.Text();
        const std::string name = Table::Map::GetMapPath(c.level);
        // Counts how often the map's path occurs in the whole log. Together with the line count
        // above, an equal number stands for one name per skipped entry.
        std::size_t lines = 0;
        for (std::size_t at = log.Text().find(name); at != std::string::npos;
             at = log.Text().find(name, at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, static_cast<std::size_t>(c.skipped));
        EXPECT_EQ(D::m_listMissionBrick.size(), c.mission);
    }
    // Only the good entries were placed, and nothing was written past the edges.
    EXPECT_TRUE(TileAs<GameNormalBrickData>(MapCell(5, 0)));
    // Level 12, the last case, is still loaded here, and its one good entry sits at (5, 0). Every
    // other cell in the six lowest rows has to be empty.
    for (int x = 0; x < D::mapX; ++x) {
        for (int y = 0; y < 6; ++y) {
            if (x != 5 || y != 0) {
                EXPECT_FALSE(MapCell(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(FieldMapFailure, LaterEntryForACellReplacesTheWholeEarlierBrick) {
    FieldDataFixture fixture;
    engine::LogCapture log;
    ASSERT_TRUE(StartLevel(15));
    // One line for each replacement: a brick over the 2 x 2 brick, an item over that brick, and
    // the one that removed the bomb.
    EXPECT_EQ(log.Lines(), 3) << log.Text();
    // The 2 x 2 brick lost a cell to a later brick, so none of its cells is left behind...
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
        // A cell left here would point back to a brick that is no longer on the field.
        EXPECT_FALSE(MapCell(x, y)) << x << ", " << y;
    }
    // ...and that brick in turn gave way to an item.
    EXPECT_EQ(TileAs<GameBuffData>(MapCell(1, 1))->type, BUFF_TYPE::ADD_BALL_2);
    // The bomb was replaced, so the map has no bomb, and only the surviving brick is to destroy.
    auto survivor = TileAs<GameNormalBrickData>(MapCell(5, 2));
    ASSERT_TRUE(survivor);
    EXPECT_EQ(survivor->hp, 4);
    EXPECT_FALSE(D::isBombMap);
    // Has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(D::m_listMissionBrick.size(), 1u);
    EXPECT_EQ(D::m_listMissionBrick[0], survivor);
}
