#include "ingame/FieldRecords.h"
#include "ingame/IngameData.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Node.h"
#include "ui/ingame/UIPopupReady.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using D = Data::Ingame;

// A map `rows` high and `columns` wide whose every cell is a brick numbered by its map row.
void MakeMap(int columns, int rows) {
    D::m_arrayLineTiles.assign(static_cast<std::size_t>(columns), GameLineTileData{});
    for (auto& line : D::m_arrayLineTiles) {
        for (int y = 0; y < rows; ++y) {
            auto brick = std::make_shared<GameNormalBrickData>();
            brick->y = y;
            line.arrayTiles.push_back(brick);
        }
    }
    D::mapX = columns;
}

}  // namespace

// The preview leaves the three lowest map rows out and lists the highest row first.
TEST(ReadyPreview, RowsSkipTheLowestThreeHighestFirst) {
    struct Case {
        int rows;
        int previewRows;
    };
    for (const Case c : {Case{17, 14}, Case{3, 0}, Case{2, 0}, Case{4, 1}}) {
        testing_support::TestWorld world;
        auto* ready = world.tree.CreateNode("UIPopupReady")->AddBehaviour<UIPopupReady>();
        MakeMap(11, c.rows);  // after the view's own opening, which builds the level's record
        ready->BuildTileData();
        ASSERT_EQ(ready->GetCellCount(), c.previewRows) << c.rows;
        if (c.previewRows == 0) {
            continue;
        }
        const auto& top = ready->m_tileData[static_cast<std::size_t>(ready->RowOfCell(0))];
        const auto& bottom = ready->m_tileData[static_cast<std::size_t>(ready->RowOfCell(c.previewRows - 1))];
        EXPECT_EQ(top.front()->y, c.rows - 1) << "the first cell shows the highest row";
        EXPECT_EQ(bottom.front()->y, 3) << "the last cell shows map row 3";
        EXPECT_EQ(top.size(), 11u);
    }
    D::m_arrayLineTiles.clear();
}
