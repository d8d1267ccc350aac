// Heap allocations while balls fly in the game scene: hits, flashes, numbers and colour steps,
// destroyed bricks with their explosions and scores, the HUD's score.
#include "ingame/IngameData.h"
#include "tests/round/RoundWorld.h"
#include "tests/support/AllocationCount.h"

#include "field/GameBrickItem.h"
#include "field/views/GameBrickView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = Data::Ingame;
using S = GAME_STATE;

struct FieldSum {
    int bricks = 0;
    int hp = 0;
};

FieldSum SumField() {
    FieldSum sum;
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
            if (auto brick = TileAs<BaseBrickData>(D::m_arrayTiles.Get(x, y))) {
                ++sum.bricks;
                sum.hp += brick->hp;
            }
        }
    }
    return sum;
}

std::vector<GameBrickView*> DrawnViews() {
    std::vector<GameBrickView*> views;
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        for (int y = 0; y < D::m_arrayTiles.Height(); ++y) {
            if (auto brick = TileAs<BaseBrickData>(D::m_arrayTiles.Get(x, y))) {
                if (auto* view = dynamic_cast<GameBrickView*>(brick->brickItem.Get())) {
                    views.push_back(view);
                }
            }
        }
    }
    return views;
}

// After a warm-up turn has grown what grows with use (contact buffers, the aim dots), the next
// turn's flight takes nothing from the heap, and neither does the squash of every brick after it.
// The frame in which the last ball lands starts the turn change, whose routines are its own.
TEST(RoundAllocation, BallsHittingAndBreakingBricksAllocateNothing) {
    RoundWorld world("hits");
    // The world's own records must not count.
    world.changes.reserve(256);
    world.scoreDeltas.reserve(1024);
    const engine::Vector3 aim{1.2f, 1.0f, 0.0f};
    world.Touch(aim);
    ASSERT_TRUE(world.StepUntilState(S::READY, 120.0f));

    const FieldSum before = SumField();
    const std::size_t scoresBefore = world.scoreDeltas.size();
    world.Touch(aim);
    ASSERT_EQ(world.state(), S::SHOT);
    long allocations = 0;
    int frames = 0;
    while (world.state() == S::SHOT && frames < 60 * 120) {
        long frame = 0;
        {
            testing_support::AllocationCount count;
            world.Step();
            frame = count.count();
        }
        if (world.state() == S::SHOT) {
            allocations += frame;
        }
        ++frames;
    }
    ASSERT_NE(world.state(), S::SHOT) << "the balls did not come home";
    const FieldSum after = SumField();
    const int destroyed = before.bricks - after.bricks;
    EXPECT_GT(destroyed, 0) << "the turn should break bricks";
    EXPECT_EQ(world.scoreDeltas.size() - scoresBefore, static_cast<std::size_t>(destroyed));
    EXPECT_GT(before.hp - after.hp, 2 * destroyed) << "the turn should also hit bricks it leaves standing";
    EXPECT_EQ(allocations, 0);

    ASSERT_TRUE(world.StepUntilState(S::READY, 30.0f));
    const std::vector<GameBrickView*> views = DrawnViews();
    ASSERT_FALSE(views.empty());
    {
        testing_support::AllocationCount count;
        for (GameBrickView* view : views) {
            view->SetNextRound();  // colour step and squash, as at a turn change
        }
        world.StepSeconds(GameBrickView::kSquashDelay + GameBrickView::kSquashTime + 0.1f);
        allocations = count.count();
    }
    for (GameBrickView* view : views) {
        EXPECT_FALSE(view->isSquashing());
    }
    EXPECT_GT(views.front()->feedback().nextRound, 1);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
