#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "tests/round/RoundWorld.h"

#include "balls/GameBallItem.h"
#include "balls/GameBallManager.h"
#include "round/GameManager.h"

#include <gtest/gtest.h>

namespace {

using D = Data::Ingame;
using S = GAME_STATE;

ItemData& OpenItem(ITEM_TYPE type, int count) {
    ItemData& item = *Data::Item::GetItemData(type);
    item.saveData->state = LOCK_STATE::OPEN;
    item.saveData->count = count;
    return item;
}

// The +50 balls join the balls waiting for the shot; once the stream is out they are refused,
// and the turn ends with the balls it had.
TEST(RoundItemFault, AddBallIsRefusedOnceTheShotIsOut) {
    struct Case {
        const char* when;
        float seconds;  // after the release
    };
    for (const Case c : {Case{"while the stream leaves", 0.3f}, Case{"after the stream ended", 3.0f}}) {
        SCOPED_TRACE(c.when);
        RoundWorld world("open");
        world.parts.root->Find("Floor")->SetActive(false);  // the balls stay out
        ItemData& item = OpenItem(ITEM_TYPE::ADD_BALL, 3);
        GameBallManager* balls = world.parts.ballManager;
        const int before = balls->ballCount();
        world.Touch({1.0f, 0.0f, 0.0f});
        world.StepSeconds(c.seconds);
        ASSERT_EQ(world.state(), S::SHOT);
        EXPECT_FALSE(world.round->UseItem(item));
        EXPECT_EQ(item.saveData->count, 3);
        EXPECT_EQ(balls->ballCount(), before);
        EXPECT_TRUE(world.round->RetrieveBall());
        EXPECT_TRUE(world.StepUntilState(S::READY, 10.0f)) << "the turn ends";
    }
}

// A key taken by the remove-lowest-line item between shots opens, but no turn passes.
TEST(RoundItemFault, KeyRemovedBetweenShotsDoesNotMoveTheField) {
    RoundWorld world("key");
    ItemData& item = OpenItem(ITEM_TYPE::REMOVE_LASTLINE, 1);
    ASSERT_TRUE(world.round->UseItem(item));
    world.StepSeconds(3.0f);
    EXPECT_EQ(world.state(), S::READY);
    EXPECT_EQ(world.CountOf(S::NEXT_ROUND), 0);
}

// Undo skips CHECK, where splash balls become plain again: the undone shot must not replay
// with them.
TEST(RoundItemFault, UndoMakesSplashBallsPlain) {
    RoundWorld world("combo");
    GameBallManager* balls = world.parts.ballManager;
    world.Touch({2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.StepUntil([&] { return balls->shotCount() > 3; }, 5.0f));
    for (GameBallItem* ball : balls->shotBalls()) {
        ball->SetSplashLayer(true);  // as a splash-ball item does to the balls passing it
    }
    ASSERT_TRUE(world.round->RestoreStage());
    ASSERT_TRUE(world.StepUntil([&] { return balls->IsCollectComplete(); }, 2.0f));
    for (const auto* list : {&balls->waitBalls(), &balls->shotBalls(), &balls->arriveBalls()}) {
        for (const GameBallItem* ball : *list) {
            EXPECT_FALSE(ball->IsSplashLayer());
        }
    }
}

}  // namespace
