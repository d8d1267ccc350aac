/*
 * Covers the items given at the start of a round, the undo of a turn and the feeding of columns
 * after a large brick is gone. Each test loads a named map into a FieldWorld, calls the brick
 * manager and reads the outcome from the global Data::Ingame tables and the recorded effects.
 * Calling CompleteAll on the effects lets a test look at the field both before and after an icon
 * lands.
 */
#include "tests/field/FieldWorld.h"

#include "engine/core/Node.h"
#include "field/GameBrickItem.h"
#include "field/GameBrickManagerSeam.h"
#include "field/GameBuffItem.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using D = Data::Ingame;

// Walks every cell of the field and keeps the items of one type. It reads the grid and not a list
// of items, so an item counts only if it really stands in a cell, and one standing in two cells
// would be returned twice.
std::vector<std::shared_ptr<GameBuffData>> Items(const FieldWorld& f, BUFF_TYPE type) {
    std::vector<std::shared_ptr<GameBuffData>> items;
    for (int x = 0; x < D::mapX; ++x) {
        for (int y = 0; y < D::mapY; ++y) {
            auto buff = f.BuffAt(x, y);
            if (buff && buff->type == type) {
                items.push_back(buff);
            }
        }
    }
    return items;
}

}  // namespace

TEST(FieldStartItem, LaserAndSplashBallUseEmptyCellsOfRowFiveAndUp) {
    struct Case {
        const char* map;
        BUFF_TYPE type;
        std::size_t placed;
    };
    const Case cases[] = {
        {"start_full", BUFF_TYPE::LASER_CROSS, 0},  // rows 5 and up are full: nothing, no icon
        {"start_open", BUFF_TYPE::LASER_CROSS, 2},
        {"start_open", BUFF_TYPE::SPLASH_BALL, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        FieldWorld f(c.map);
        if (c.type == BUFF_TYPE::LASER_CROSS) {
            f.manager->AddStartItemLaser();
        } else {
            f.manager->AddStartItemSplashBall();
        }
        const auto items = Items(f, c.type);
        ASSERT_EQ(items.size(), c.placed);
        EXPECT_EQ(f.effects.Count("ShowStartItemEffect"), static_cast<int>(c.placed));
        // The set drops repeats, so equal sizes below prove that no two items claim the same cell.
        std::set<std::pair<int, int>> cells;
        for (const auto& item : items) {
            EXPECT_GE(item->posiY, 5);
            cells.insert({item->posiX, item->posiY});
            // The view already exists at this point but is inactive; completing the effect is what
            // switches it on.
            ASSERT_TRUE(item->buffItem);
            EXPECT_FALSE(item->buffItem->node()->activeSelf()) << "hidden until its icon lands";
        }
        EXPECT_EQ(cells.size(), items.size());
        f.effects.CompleteAll();
        for (const auto& item : items) {
            EXPECT_TRUE(item->buffItem->node()->activeSelf());
        }
        for (const auto& call : f.effects.Calls("ShowStartItemEffect")) {
            EXPECT_FLOAT_EQ(call.from.z, call.to.z);
            EXPECT_FLOAT_EQ(call.to.z, -200.0f) << "icons travel in front of the field";
        }
    }
}

TEST(FieldStartItem, RocketArmsUpToFiveSquareBricks) {
    struct Case {
        const char* map;
        int armed;
    };
    // rocket_three has three plain squares in rows 5 and up, a triangle, a gift square and a
    // square in row 4; start_open has eleven.
    const Case cases[] = {{"rocket_three", 3}, {"start_open", 5}, {"die", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        FieldWorld f(c.map);
        f.manager->AddStartItemRocket();
        int armed = 0;
        for (int x = 0; x < D::mapX; ++x) {
            for (int y = 0; y < D::mapY; ++y) {
                auto normal = TileAs<GameNormalBrickData>(f.At(x, y));
                // Arming shows as a changed event type on a brick already in the grid, so the
                // cells are counted and then compared with the number of icons shown.
                if (normal && normal->eventType == BRICK_EVENT_TYPE::missile) {
                    EXPECT_GE(y, 5);
                    EXPECT_EQ(normal->type, BRICK_SHAPE::square);
                    ++armed;
                }
            }
        }
        EXPECT_EQ(armed, c.armed);
        EXPECT_EQ(f.effects.Count("ShowStartItemEffect"), c.armed);
    }

    // An armed brick explodes like a missile brick.
    FieldWorld f("rocket_three");
    f.manager->AddStartItemRocket();
    f.effects.CompleteAll();
    auto armed = f.BrickAt(0, 5);
    // With one hit point left, the next hit is the one that destroys the brick and so launches its
    // missiles.
    armed->hp = 1;
    f.manager->OnCollisionBrick(armed, FieldWorld::kBallLayer);
    EXPECT_EQ(f.effects.Count("ShowMissileEffect"), 3);
}

TEST(FieldUndo, RestoresLargeBrickAndMissionList) {
    FieldWorld f("undo_big");
    // The pointers are taken before the shot, so the checks after the undo can tell that the same
    // objects came back and not copies of them.
    auto big = f.BrickAt(1, 2);
    auto side = f.BrickAt(3, 3);
    auto addBall = f.BuffAt(0, 0);
    ASSERT_TRUE(big && side && addBall);
    const std::size_t missionSize = D::m_listMissionBrick.size();

    // The hits, the pickup and the laser item all come after the shot starts, so they belong to
    // the turn that RestoreStage undoes.
    f.manager->ShotBall();
    f.Hit(3, 3);
    // The big brick has 2 hit points, so two hits remove it together with its extra cells.
    f.Hit(1, 2);
    f.Hit(1, 2);  // destroyed
    ASSERT_FALSE(f.At(1, 2));
    ASSERT_FALSE(f.At(2, 3));
    EXPECT_FALSE(f.InMission(big));
    // The round takes the add-ball item at once.
    f.manager->OnCollisionBuff(addBall);
    f.manager->AddRemoveBuff(addBall);
    // Taking the item also raises the ball count by 1, so the undo has two things to reverse: the
    // item in its cell and the ball it gave.
    Controller::Ingame::AddBuffBall(1);
    // A laser item made during the shot lands in one of the big brick's emptied cells (the only
    // empty cells of row 3).
    ASSERT_TRUE(GameBrickManager::Seam(*f.manager).CheckAndCreateLaserBuff(BUFF_TYPE::LASER_LEFTRIGHT, 0, 0));
    f.effects.CompleteAll();

    f.manager->RestoreStage();
    f.world.Step(30);
    EXPECT_EQ(f.BrickAt(1, 2), big);
    // A 2 x 2 brick keeps its data in the lower left cell, here (1, 2), and its other three cells
    // hold extra tiles that point back to it. The laser item had taken one of the two in row 3, so
    // this also shows that it gave way.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
        auto extra = TileAs<GameBigExtraData>(f.At(x, y));
        ASSERT_TRUE(extra) << "extra cell (" << x << ", " << y << ") not restored";
        EXPECT_EQ(extra->originBrickData, big);
    }
    EXPECT_TRUE(f.InMission(big));
    // The brick left the mission list when it was destroyed; adding it back more than once would
    // make the list longer than before the shot.
    EXPECT_EQ(D::m_listMissionBrick.size(), missionSize) << "no brick listed twice";
    EXPECT_EQ(big->hp, 2) << "back to its hit points at the start of the turn";
    EXPECT_EQ(side->hp, 3);
    ASSERT_TRUE(big->brickItem);
    EXPECT_TRUE(big->brickItem->node()->activeInHierarchy());
    EXPECT_EQ(f.BuffAt(0, 0), addBall);
    EXPECT_TRUE(addBall->buffItem);
    EXPECT_FALSE(addBall->isCollision);
    EXPECT_EQ(D::addBallWithBuff, 0) << "the balls it gave are taken back";
    EXPECT_TRUE(Items(f, BUFF_TYPE::LASER_LEFTRIGHT).empty()) << "the shot's laser item is gone";
    EXPECT_TRUE(D::m_listPrevRemoveTiles.empty());
    EXPECT_TRUE(D::m_listAddtiveLaserBuff.empty());

    // The restored brick plays on normally.
    f.Hit(1, 2);
    EXPECT_EQ(big->hp, 1);
}

TEST(FieldRowFeed, UpperHalfOfDestroyedLargeBrickIsDropped) {
    // A 2 x 2 brick in the top row shows only its bottom half.
    FieldWorld tall("big_top");
    auto big = tall.BrickAt(1, 3);
    ASSERT_TRUE(big);
    EXPECT_TRUE(TileAs<GameBigExtraData>(tall.At(2, 3)));
    tall.Hit(1, 3);  // 1 hit point
    ASSERT_FALSE(tall.At(2, 3));
    tall.TurnChange();
    // Its upper half does not enter as cells of nothing; the columns go on feeding.
    EXPECT_FALSE(tall.At(1, 3));
    EXPECT_FALSE(tall.At(2, 3));
    // The first turn change uses up the map row that held the upper half and leaves both top cells
    // empty; the second brings in the row after it.
    tall.TurnChange();
    EXPECT_TRUE(tall.BrickAt(1, 3)) << "the next map row of the column came in";
}
