// The sandbox scene builds a drawn field of every kind and runs without complaint.
#include "ingame/IngameData.h"
#include "tests/field/views/BrickViewWorld.h"

#include "app/BrickSandbox.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "field/views/GameBrickView.h"

#include <gtest/gtest.h>

#include <set>

namespace brick_views_test {
namespace {

TEST(BrickSandbox, BuildsEveryKindDrawn) {
    BrickViewWorld world;
    RegisterBrickSandbox();
    // The capture is in place before the scene loads, so messages logged while the bricks are
    // built are checked at the end too.
    engine::LogCapture log;
    ASSERT_TRUE(world.w.tree.LoadSceneNow("SceneBrickSandbox"));
    // 90 frames of 1/60 s run 1.5 seconds of game time, so the bricks are updated as well as built
    // before they are inspected.
    world.w.Step(90, 1.0f / 60.0f);

    std::set<BRICK_SHAPE> shapes;
    int bricks = 0;
    const auto& grid = Data::Ingame::m_arrayTiles;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            auto brick = TileAs<BaseBrickData>(grid.Get(x, y));
            if (!brick) {
                continue;
            }
            ++bricks;
            shapes.insert(brick->type);
            auto* view = dynamic_cast<GameBrickView*>(brick->brickItem.Get());
            ASSERT_NE(view, nullptr) << "bare view at " << x << ", " << y;
            EXPECT_TRUE(view->node()->activeInHierarchy());
        }
    }
    EXPECT_GT(bricks, 50);
    // The set folds repeated shapes, so 9 here means nine different kinds whatever the number of
    // bricks; a new kind in the sandbox needs this number changed.
    EXPECT_EQ(shapes.size(), 9u);
    EXPECT_FALSE(log.Contains("missing")) << log.Text();
    EXPECT_FALSE(log.Contains("bare view")) << log.Text();
}

}  // namespace
}  // namespace brick_views_test
