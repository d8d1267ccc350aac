/*
 * Follows the field from its first fill through the turn changes that move it down, and on to the
 * checks for clear, die and alert. The tests keep pointers to tiles, run FieldWorld::TurnChange
 * and then compare the cell a tile is in with its view, the game state and the column's counter,
 * which names the map row that enters next. Guard bricks and the fly-in of bombs are checked here
 * too.
 */
#include "tests/field/FieldWorld.h"

#include "engine/core/Node.h"
#include "field/GameBrickItem.h"
#include "field/GameBrickManagerSeam.h"
#include "field/GameBuffItem.h"
#include "field/GameGuardBrick.h"

#include <gtest/gtest.h>

namespace {

using D = Data::Ingame;

// Gives the place of the brick's view, to be compared with CellPosition. The brick must have a
// view, so callers check brickItem first where it may be empty.
engine::Vector3 ViewPosition(const std::shared_ptr<BaseBrickData>& brick) {
    return brick->brickItem->node()->localPosition();
}

}  // namespace

TEST(FieldFirstFill, EveryViewLandsOnItsCell) {
    FieldWorld f("fixed_column");
    for (int x = 0; x < D::mapX; ++x) {
        for (int y = 0; y < D::mapY; ++y) {
            if (auto brick = f.BrickAt(x, y)) {
                ASSERT_TRUE(brick->brickItem) << "(" << x << ", " << y << ")";
                EXPECT_EQ(ViewPosition(brick), GameBrickManager::CellPosition(x, y));
                EXPECT_EQ(brick->posiX, x);
                EXPECT_EQ(brick->posiY, y);
            }
        }
    }
    // Nothing above the field was shown: the column's next map row is still waiting.
    EXPECT_EQ(D::m_arrayLineTiles[0].current, 4);
}

TEST(FieldFirstFill, BombBricksFlyInOneAfterAnother) {
    FieldWorld bombMap("big_bomb");
    int completed = 0;
    auto bomb = bombMap.BrickAt(1, 1);
    auto handle = bombMap.manager->StartRoutine(bombMap.manager->ShowBombBrickEffect([&] { ++completed; }));
    // Starting the routine does not finish it; the callback runs only once frames have been
    // stepped.
    EXPECT_EQ(completed, 0) << "the fly-in takes its time";
    EXPECT_TRUE(bombMap.RunToEnd(handle));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(bomb->brickItem->feedback().firstEffect, 1);

    FieldWorld plain("fixed_column");
    handle = plain.manager->StartRoutine(plain.manager->ShowBombBrickEffect([&] { ++completed; }));
    // With no bomb to fly in, the routine ends inside StartRoutine and no frame has to be stepped.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(completed, 1);
}

TEST(FieldMoveDown, FixedBrickHoldsColumn) {
    FieldWorld f("fixed_column");
    // Column 0 has a fixed brick in row 1 that blocks what stands above it, column 1 moves freely,
    // and the waiting brick is the next map row of the blocked column.
    auto fixed = f.BrickAt(0, 1);
    auto held = f.BrickAt(0, 3);
    auto free = f.BrickAt(1, 2);
    auto waiting = TileAs<BaseBrickData>(D::m_arrayLineTiles[0].arrayTiles[4]);
    ASSERT_TRUE(fixed && held && free && waiting);

    f.TurnChange();
    EXPECT_EQ(f.BrickAt(0, 1), fixed);
    EXPECT_EQ(f.BrickAt(0, 3), held) << "the brick above a fixed one stays put";
    EXPECT_EQ(f.BrickAt(1, 1), free);
    EXPECT_EQ(ViewPosition(free), GameBrickManager::CellPosition(1, 1));
    EXPECT_EQ(D::m_arrayLineTiles[0].current, 4) << "a held column keeps its next map row";
    EXPECT_FALSE(waiting->brickItem);
    // Another column feeds its next row as usual, under the map's name.
    auto entered = f.BrickAt(2, 3);
    ASSERT_TRUE(entered && entered->brickItem);
    // The name is made from the column and the map row, 2 and 4, although the brick now stands in
    // field row 3.
    EXPECT_EQ(entered->brickItem->node()->name(), "brick_2/4");
    EXPECT_EQ(entered->brickItem->feedback().appear, 1);
    EXPECT_EQ(f.host.checkCount, 1);
    EXPECT_EQ(D::m_state, GAME_STATE::CHECK);

    // Once the top cell is free the waiting row comes in, nothing skipped.
    GameBrickManager::Seam(*f.manager).ExplosionForceBrick(held, true);
    f.TurnChange();
    EXPECT_EQ(f.BrickAt(0, 3), waiting);
    EXPECT_EQ(D::m_arrayLineTiles[0].current, 5);
    EXPECT_EQ(f.BrickAt(0, 1), fixed);
}

TEST(FieldMoveDown, TransparentAndOpenCloseFlipEveryTurn) {
    FieldWorld f("flips");
    auto transparent = TileAs<GameTransparentBrickData>(f.At(0, 2));  // held up by a fixed brick
    auto openClose = TileAs<GameOpenCloseBrickData>(f.At(1, 3));      // moves every turn
    ASSERT_TRUE(transparent && openClose);

    struct Turn {
        bool isTransparent;
        bool isOpen;
        int openCloseRow;
    };
    // The first entry is the state after the first fill, with no turn change before it. Both
    // bricks flip on each turn, whether they move down or stay where they are.
    const Turn turns[] = {{false, true, 3}, {true, false, 2}, {false, true, 1}, {true, false, 0}};
    for (int t = 0; t < 4; ++t) {
        if (t > 0) {
            f.TurnChange();
        }
        SCOPED_TRACE(testing::Message() << "turn " << t + 1);
        EXPECT_EQ(transparent->isTransparent, turns[t].isTransparent);
        EXPECT_EQ(openClose->isOpen, turns[t].isOpen);
        EXPECT_EQ(f.BrickAt(0, 2), transparent);
        EXPECT_EQ(f.BrickAt(1, turns[t].openCloseRow), openClose);
        const GameBrickItem* transparentView = transparent->brickItem.Get();
        EXPECT_EQ(transparentView->showsTransparent(), turns[t].isTransparent);
        // A transparent brick has its collider off, so the view lets balls through; the direct
        // collision calls below check that the data refuses the hit as well.
        EXPECT_EQ(transparentView->colliderEnabled(), !turns[t].isTransparent);
        EXPECT_EQ(openClose->brickItem->showsOpen(), turns[t].isOpen);
        // Protected turns take no hit.
        const int hpBefore = transparent->hp + openClose->hp;
        f.manager->OnCollisionBrick(transparent, FieldWorld::kBallLayer);
        f.manager->OnCollisionBrick(openClose, FieldWorld::kBallLayer);
        const int lost = hpBefore - (transparent->hp + openClose->hp);
        // On turn 1 both bricks can be hit and lose 2 points together; on turn 2 one is
        // transparent and the other closed, so the loss is 0.
        EXPECT_EQ(lost, (turns[t].isTransparent ? 0 : 1) + (turns[t].isOpen ? 1 : 0));
    }
}

TEST(FieldMoveDown, ItemsLeaveAtRowZeroOrWhenTouched) {
    FieldWorld f("items");
    auto addBall = f.BuffAt(0, 1);
    auto laser = f.BuffAt(1, 3);
    auto gate = f.BuffAt(2, 3);
    ASSERT_TRUE(addBall && laser && gate);
    // The view is kept as a plain pointer because the item lets go of it on leaving the field; the
    // view itself stays in the pool and can still be read.
    GameBuffItem* addBallView = addBall->buffItem.Get();
    f.manager->OnCollisionBuff(laser);  // touched during the shot
    f.manager->OnCollisionBuff(gate);
    // The callback of FieldWorld marks every touched item as used, so the mark is taken off the
    // gate by hand.
    gate->isCollision = false;  // the round keeps gates
    ASSERT_TRUE(laser->isCollision);

    f.TurnChange();
    EXPECT_FALSE(f.At(0, 0)) << "an item reaching row 0 leaves the field";
    EXPECT_FALSE(f.At(1, 3));
    EXPECT_FALSE(f.At(1, 2)) << "a touched item does not move down, it leaves";
    EXPECT_EQ(f.BuffAt(2, 2), gate);
    EXPECT_EQ(addBallView->hideEffectCount(), 1);
    EXPECT_FALSE(addBallView->node()->activeSelf());
    EXPECT_FALSE(addBall->buffItem);
    // The views of the add-ball and the laser went back to the pool; the gate kept its own.
    EXPECT_EQ(f.manager->pooledBuffViewCount(), 2);
    EXPECT_TRUE(D::m_listPrevRemoveTiles.empty()) << "faded items are not undone";
    // The entry gate is linked to its exit again after the move.
    EXPECT_EQ(gate->buffItem->gateOut(), f.BuffAt(3, 2)->buffItem.Get());
}

TEST(FieldOutcome, ChecksAfterMoveDown) {
    struct Case {
        const char* map;
        bool clear;
        bool die;
        bool alert;
    };
    // Clear and die are answered separately: an unbreakable brick does not stand in the way of a
    // clear, yet it counts for die once it is on row 0.
    const Case cases[] = {
        {"die", false, true, false},           // a brick moved onto the bottom row
        {"alert", false, false, true},         // one row above it
        {"clear_unbreak", true, true, false},  // only an unbreakable brick, which still stands on row 0
    };
    for (const Case& c : cases) {
        FieldWorld f(c.map);
        f.TurnChange();
        EXPECT_EQ(f.manager->IsClear(), c.clear) << c.map;
        EXPECT_EQ(f.manager->IsDie(), c.die) << c.map;
        EXPECT_EQ(f.manager->IsAlertDie(), c.alert) << c.map;
        EXPECT_EQ(f.host.checkCount, 1) << c.map;
    }

    FieldWorld cleared("die");
    // The state is set before the turn change, which must then neither ask the host for a check
    // nor overwrite it.
    Controller::Ingame::ChangeState(GAME_STATE::CLEAR);
    cleared.TurnChange();
    EXPECT_EQ(cleared.host.checkCount, 0) << "a cleared round stays CLEAR";
    EXPECT_EQ(D::m_state, GAME_STATE::CLEAR);
}

TEST(FieldGuardBrick, CountAndPlacement) {
    FieldWorld odd("splash");  // 5 columns
    // Five columns give two guard bricks and the four columns further down give one. They are
    // placed on row 0 from the right edge inwards, so brick 0 is in column 4 and brick 1 in column
    // 3.
    ASSERT_EQ(odd.manager->guardBrickCount(), 2);
    GameBrickManager::Seam(*odd.manager).SetGuardBrick(true, true, false);
    EXPECT_TRUE(D::enableGuardBrick);
    EXPECT_EQ(odd.manager->guardBrick(0)->node()->localPosition(), GameBrickManager::CellPosition(4, 0));
    EXPECT_EQ(odd.manager->guardBrick(1)->node()->localPosition(), GameBrickManager::CellPosition(3, 0));
    EXPECT_TRUE(odd.manager->guardBrick(1)->node()->activeSelf());
    odd.TurnChange();  // the turn change always puts them away
    EXPECT_FALSE(D::enableGuardBrick);
    EXPECT_FALSE(odd.manager->guardBrick(0)->node()->activeSelf());
    EXPECT_EQ(odd.manager->guardBrick(0)->lastAnimation(), "GuardBrickHideAnimation");
    EXPECT_EQ(odd.host.SoundCount("guardianBrick"), 2);

    FieldWorld even("flips");  // 4 columns
    EXPECT_EQ(even.manager->guardBrickCount(), 1);
}
