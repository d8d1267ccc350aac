/*
 * Covers what a hit does to the field: lost hit points, splash on neighbours, blasts that chain,
 * and the removal of whole lines. Tests report collisions through FieldWorld::Hit or reach inner
 * steps through the manager's Seam, then compare the grid, the mission list and the explosions
 * that FieldWorld has logged. One rule runs through many of them: a brick explodes once, however
 * many causes reach it.
 */
#include "tests/field/FieldWorld.h"

#include "field/GameBrickItem.h"
#include "field/GameBrickManagerSeam.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using D = Data::Ingame;
using Cell = std::pair<int, int>;

// Returns the cells that hold a brick, leaving out empty cells and items. As a set it can be
// compared with the expected survivors in one check, which fails for a brick too many as well as
// for one too few.
std::set<Cell> BrickCells(const FieldWorld& f) {
    std::set<Cell> cells;
    for (int x = 0; x < D::mapX; ++x) {
        for (int y = 0; y < D::mapY; ++y) {
            if (f.BrickAt(x, y)) {
                cells.insert({x, y});
            }
        }
    }
    return cells;
}

}  // namespace

TEST(FieldHit, OneHitPointPerHitAndExplosionAtZero) {
    FieldWorld f("blast_once");
    auto sturdy = f.BrickAt(2, 2);
    f.Hit(2, 2);
    EXPECT_EQ(sturdy->hp, 4);
    EXPECT_EQ(sturdy->brickItem->feedback().hitEffects, 1);
    EXPECT_EQ(sturdy->brickItem->feedback().splashEffects, 0);
    EXPECT_TRUE(f.explosions.empty());
}

TEST(FieldSplash, HitsEachNeighbourOnce) {
    struct Case {
        const char* name;
        bool splashMode;
        int layer;
        bool splashes;
    };
    // Either the global splash flag or the layer of the ball is enough to cause a splash; with
    // neither, only the brick that was hit loses a point.
    const Case cases[] = {
        {"splash shot", true, FieldWorld::kBallLayer, true},
        {"splash ball", false, FieldWorld::kSplashLayer, true},
        {"plain ball", false, FieldWorld::kBallLayer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldWorld f("splash");
        // Set after the world is built, because the constructor resets the global round state.
        D::enableSplash = c.splashMode;
        auto big = f.BrickAt(3, 2);  // its extra cell (3, 3) is also a neighbour
        auto weak = f.BrickAt(2, 3);
        f.Hit(2, 2, c.layer);

        // One number serves three checks: the points a neighbour loses, the explosions of the weak
        // brick, which has a single point, and the splash effects shown.
        const int lost = c.splashes ? 1 : 0;
        // The brick that was hit goes from 5 to 4 in every case, so its own splash does not strike
        // it again.
        EXPECT_EQ(f.HpAt(2, 2), 4);
        for (Cell cell : {Cell{1, 1}, Cell{2, 1}, Cell{3, 1}, Cell{1, 2}}) {
            EXPECT_EQ(f.HpAt(cell.first, cell.second), 3 - lost) << cell.first << ", " << cell.second;
        }
        EXPECT_EQ(big->hp, 10 - lost) << "a large neighbour is hit once, not once per cell";
        EXPECT_EQ(f.HpAt(1, 3), 3) << "a locked neighbour takes nothing";
        EXPECT_EQ(f.HpAt(0, 0), 3) << "not a neighbour";
        EXPECT_EQ(f.ExplosionCount(weak), lost);
        EXPECT_EQ(f.BrickAt(2, 2)->brickItem->feedback().splashEffects, lost);
    }
}

TEST(FieldSplash, DestroyedBrickStillSplashes) {
    FieldWorld f("splash");
    D::enableSplash = true;
    f.Hit(2, 3);  // 1 hit point: destroyed by this hit
    EXPECT_FALSE(f.At(2, 3));
    EXPECT_EQ(f.HpAt(2, 2), 4);
    EXPECT_EQ(f.HpAt(1, 2), 2);
}

TEST(FieldExplosion, BlastAndBallInSameFrameCountOnce) {
    FieldWorld f("blast_once");
    // The pointers are kept because the cells are empty after the blast, and the late reports
    // below need the bricks themselves.
    auto bomb = f.BrickAt(1, 1);
    auto weak = f.BrickAt(2, 1);
    auto sturdy = f.BrickAt(2, 2);
    f.Hit(1, 1);
    EXPECT_FALSE(f.At(2, 1));
    EXPECT_FALSE(f.At(2, 2)) << "a blast destroys outright, whatever the hit points";
    EXPECT_EQ(f.host.SoundCount("boom"), 1);

    // Late reports of the same frame: the ball that also touched it, a second blast, a force.
    f.manager->OnCollisionBrick(weak, FieldWorld::kBallLayer);
    // This call goes by cell, and (2, 1) is already empty; the calls around it pass the destroyed
    // brick itself. Neither way may count it again.
    GameBrickManager::Seam(*f.manager).BombBrick(2, 1, true);
    GameBrickManager::Seam(*f.manager).ExplosionForceBrick(weak, true);
    GameBrickManager::Seam(*f.manager).ExplosionBrick(sturdy, true);
    for (const auto& brick : {bomb, weak, sturdy}) {
        EXPECT_EQ(f.ExplosionCount(brick), 1);
        EXPECT_FALSE(f.InMission(brick));
    }
    // Three bricks give three entries, so the repeated reports did not queue a brick twice for the
    // undo.
    EXPECT_EQ(D::m_listPrevRemoveTiles.size(), 3u);
    EXPECT_TRUE(f.manager->IsClear());
}

TEST(FieldExplosion, BombBlastsReachNeighboursAndChain) {
    struct Case {
        const char* map;
        Cell hit;
        std::set<Cell> survivors;
    };
    const Case cases[] = {
        // The second bomb is set off by the first and blasts its own neighbours; (4, 2) is out of reach.
        {"bomb_chain", {1, 2}, {{4, 2}, {4, 4}}},
        // A corner bomb reaches its three neighbours inside the field only.
        {"corner_bomb", {0, 0}, {{2, 0}, {0, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        FieldWorld f(c.map);
        f.Hit(c.hit.first, c.hit.second);
        EXPECT_EQ(BrickCells(f), c.survivors) << c.map;
        for (const auto& e : f.explosions) {
            EXPECT_EQ(f.ExplosionCount(e.brick), 1) << c.map;
            EXPECT_FALSE(e.isForce) << c.map;
        }
    }
}

TEST(FieldExplosion, ClosedOpenCloseSurvivesColumnBlast) {
    FieldWorld f("column_blast");
    auto closed = TileAs<GameOpenCloseBrickData>(f.At(1, 2));
    ASSERT_TRUE(closed);
    // Closing the brick by hand puts it in its protected state without running a turn change.
    closed->isOpen = false;

    f.Hit(1, 0);
    // The blast runs up column 1 yet leaves the unbreakable brick at (1, 1) and the closed one at
    // (1, 2); (3, 3) is in another column.
    EXPECT_EQ(BrickCells(f), (std::set<Cell>{{1, 1}, {1, 2}, {3, 3}}));

    // Line removal ignores protection, but never takes unbreakable bricks.
    EXPECT_TRUE(GameBrickManager::Seam(*f.manager).RemoveLastLine(true));
    EXPECT_FALSE(f.At(1, 2));
    EXPECT_TRUE(f.explosions.back().isForce);
    ASSERT_EQ(f.effects.Count("ShowLaserEffect"), 1);
    EXPECT_EQ(f.effects.Calls("ShowLaserEffect")[0].x, 2);
    EXPECT_EQ(f.effects.Calls("ShowLaserEffect")[0].y, 2);
    // This takes the line of (3, 3), the last brick that can be removed, so the next attempt
    // returns false and shows no effect.
    EXPECT_TRUE(f.manager->RemoveLastLineContinue());
    EXPECT_EQ(f.effects.Count("ShowContinueBoomLineExplosion"), 1);
    EXPECT_FALSE(f.manager->IsEnableRemoveLastLine());
    EXPECT_FALSE(GameBrickManager::Seam(*f.manager).RemoveLastLine(true));
    EXPECT_EQ(f.effects.Count("ShowLaserEffect"), 1) << "nothing shown without a line";
    EXPECT_TRUE(f.BrickAt(1, 1));
}

TEST(FieldExplosion, BigBombClearsTheFieldButNotTheMap) {
    FieldWorld f("big_bomb");
    // The handler calls back into the manager while the bomb's own explosion is still being
    // reported. The bomb must already count as destroyed by then, or the nested call would explode
    // it a second time.
    f.onExplosion = [&f](const std::shared_ptr<BaseBrickData>& brick, bool) {
        if (brick->Kind() == TileKind::BombBrick) {
            f.manager->ExplosionBigBomb();  // what the round does when the big bomb effect ends
        }
    };
    auto waiting = TileAs<BaseBrickData>(D::m_arrayLineTiles[0].arrayTiles[4]);
    f.Hit(1, 1);
    EXPECT_EQ(BrickCells(f), (std::set<Cell>{{0, 0}})) << "only the unbreakable brick stands";
    EXPECT_FALSE(f.At(2, 2)) << "the bomb's extra cells went with it";
    // A brick still waiting in the map stays on the mission list, so an almost empty field is not
    // yet a cleared one.
    EXPECT_TRUE(f.InMission(waiting));
    EXPECT_FALSE(f.manager->IsClear());
    EXPECT_EQ(f.host.SoundCount("dynamite"), 1);
    for (const auto& e : f.explosions) {
        EXPECT_EQ(f.ExplosionCount(e.brick), 1);
    }
}
