/*
 * Tests the field's cell grid and the kind checks on its tile records. Tiles are held through
 * shared base pointers, so the helpers TileAs and TileBrick have to tell kinds apart at run time
 * and answer null where the kind does not fit.
 */
#include "ingame/FieldRecords.h"

#include <gtest/gtest.h>

#include <memory>

TEST(FieldGrid, ReadsOutsideGiveNothingAndWritesOutsideAreIgnored) {
    GameTileGrid grid(3, 2);
    auto brick = std::make_shared<GameNormalBrickData>();
    // (2, 1) is the far corner of a grid 3 wide and 2 high, the last position still in range.
    EXPECT_TRUE(grid.Set(2, 1, brick));
    EXPECT_EQ(grid.Get(2, 1), brick);
    // One step past each of the four edges, with the other coordinate kept valid.
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, -1}, std::pair{0, 2}}) {
        EXPECT_FALSE(grid.Set(x, y, brick)) << x << ", " << y;
        EXPECT_EQ(grid.Get(x, y), nullptr) << x << ", " << y;
    }
    // Column-major storage must not alias (2, 1) with a neighbour.
    EXPECT_TRUE(grid.IsEmpty(1, 1));
    EXPECT_TRUE(grid.IsEmpty(2, 0));
    grid.Reset(4, 4);
    // The cell is in range for the new size too, so it is empty because Reset dropped the old
    // contents.
    EXPECT_TRUE(grid.IsEmpty(2, 1));
    EXPECT_EQ(grid.Width(), 4);
}

TEST(FieldRecordKind, KindTagsAnswerBrickExtraOrItem) {
    auto big = std::make_shared<GameBigBrickData>();
    big->width = 2;
    big->height = 3;
    auto extra = std::make_shared<GameBigExtraData>();
    extra->originBrickData = big;
    auto item = std::make_shared<GameBuffData>();
    GameTilePtr tiles[] = {big, extra, item};

    EXPECT_TRUE(tiles[0]->IsBrick() && tiles[0]->IsMultiCell());
    EXPECT_TRUE(tiles[1]->IsExtra() && !tiles[1]->IsBrick());
    EXPECT_TRUE(tiles[2]->IsBuff() && !tiles[2]->IsBrick());
    EXPECT_EQ(TileAs<BaseBrickData>(tiles[0])->CellHeight(), 3);
    // A big brick is a brick but not a normal one, so the cast to the sibling type gives null.
    EXPECT_EQ(TileAs<GameNormalBrickData>(tiles[0]), nullptr);
    EXPECT_EQ(TileAs<BaseBrickData>(tiles[2]), nullptr);
    // An extra cell stands for its brick.
    EXPECT_EQ(TileBrick(tiles[1]), big);
    EXPECT_EQ(TileBrick(tiles[2]), nullptr);
    EXPECT_EQ(TileBrick(nullptr), nullptr);
    EXPECT_FALSE(std::make_shared<GameBombBrickData>()->HpRates());
    EXPECT_TRUE(std::make_shared<GameNormalBrickData>()->HpRates());
}
