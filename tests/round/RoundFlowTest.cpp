/*
 * Plays rounds past the shot and checks every way on: continue, decline, result, next level, item
 * use, undo and calling the balls home. A touch starts the turn, the world steps frames until a
 * state or condition is met or the time limit runs out, and the test then calls the GameManager
 * method a popup or button would lead to. Round values in D, the gems and the item table are
 * shared static data, so the tests set what they depend on or compare with a value read
 * beforehand.
 */
#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "tests/round/RoundWorld.h"

#include "balls/GameBallManager.h"
#include "engine/core/Node.h"
#include "progress/ControllerUser.h"
#include "round/GameManager.h"
#include "round/RoundHooks.h"

#include <gtest/gtest.h>

namespace {

using D = Data::Ingame;
using S = GAME_STATE;

int Gems() {
    return Data::User::userData.saveData->gem;
}

// Row 0 is the bottom row; tiles that hold something other than a brick add nothing.
int BricksInRow(int y) {
    int count = 0;
    for (int x = 0; x < D::m_arrayTiles.Width(); ++x) {
        count += TileBrick(D::m_arrayTiles.Get(x, y)) ? 1 : 0;
    }
    return count;
}

// Plays the first turn of the "die" map: the side bricks reach the bottom row.
void PlayToDie(RoundWorld& world) {
    world.Touch({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(world.StepUntilState(S::DIE, 120.0f));
    // The popup may open some time after DIE is entered, hence the second wait. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(world.StepUntil([&] { return world.OpenCount(ROUND_POPUP::UIPopupContinue) > 0; }, 3.0f));
}

TEST(RoundContinue, GemContinueNeedsThePriceAndRetryClearsTheTwoOccupiedRows) {
    RoundWorld world("die");
    // Set before the turn is played, because the popup already opens inside PlayToDie.
    world.popupHeld[static_cast<std::size_t>(ROUND_POPUP::UIPopupContinue)] = true;
    PlayToDie(world);
    EXPECT_EQ(BricksInRow(0), 2);
    EXPECT_EQ(BricksInRow(1), 2);

    // AddGem takes a difference, so this brings the balance to 150 whatever the save held.
    Controller::User::AddGem(150 - Gems());
    EXPECT_FALSE(world.round->ContinueByGems()) << "the first gem continue costs 200";
    EXPECT_EQ(Gems(), 150);
    EXPECT_EQ(world.state(), S::DIE);

    // 150 + 50 is exactly the price of 200: a balance equal to the price is enough and ends at 0.
    Controller::User::AddGem(50);
    ASSERT_TRUE(world.round->ContinueByGems());
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(D::continueGemCount, 1);
    EXPECT_EQ(world.state(), S::RETRY);
    ASSERT_TRUE(world.StepUntilState(S::READY, 3.0f));
    EXPECT_EQ(BricksInRow(0), 0);
    EXPECT_EQ(BricksInRow(1), 0);
    EXPECT_EQ(world.OpenCount(ROUND_POPUP::UIPopupResult), 0);
}

TEST(RoundContinue, AdContinueRetriesOneSecondLaterOncePerAttempt) {
    RoundWorld world("die");
    world.popupHeld[static_cast<std::size_t>(ROUND_POPUP::UIPopupContinue)] = true;
    PlayToDie(world);
    ASSERT_TRUE(world.round->ContinueByAds());
    // The call is accepted at once but the state follows later: still DIE after 0.9 s, RETRY by
    // 1.2 s at the latest.
    world.StepSeconds(0.9f);
    EXPECT_EQ(world.state(), S::DIE);
    ASSERT_TRUE(world.StepUntilState(S::RETRY, 0.3f));
    EXPECT_FALSE(D::isEnableContinueAds);
    ASSERT_TRUE(world.StepUntilState(S::READY, 3.0f));
    EXPECT_FALSE(world.round->ContinueByAds()) << "only in DIE";
}

TEST(RoundContinue, DeclineOpensTheResultAndArmsTheSplashOffer) {
    RoundWorld world("die");
    world.popupHeld[static_cast<std::size_t>(ROUND_POPUP::UIPopupContinue)] = true;
    PlayToDie(world);
    // The result opens within this call, with no frame stepped, and the state stays DIE behind it.
    world.round->DeclineContinue();
    EXPECT_EQ(world.OpenCount(ROUND_POPUP::UIPopupResult), 1);
    EXPECT_EQ(world.state(), S::DIE);
    EXPECT_TRUE(Data::Level::GetLevelData(D::level)->saveData->enableAdsSplash);
}

TEST(RoundContinue, NoContinueLeftGoesStraightToTheResult) {
    RoundWorld world("die");
    // With the ad continue spent and five gem continues taken there is nothing left to offer, so
    // the continue popup must be skipped.
    D::isEnableContinueAds = false;
    D::continueGemCount = 5;
    world.Touch({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(world.StepUntil([&] { return world.OpenCount(ROUND_POPUP::UIPopupResult) > 0; }, 120.0f));
    EXPECT_EQ(world.OpenCount(ROUND_POPUP::UIPopupContinue), 0);
}

TEST(RoundPopupFallback, AContinueWithoutViewIsDeclinedAndTheRoundDoesNotHang) {
    RoundWorld world("die");
    // With no view bound nobody can answer the popup, so the round has to reach the result by
    // itself.
    RoundPopups::Unbind(ROUND_POPUP::UIPopupContinue);
    world.Touch({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(world.StepUntil([&] { return world.OpenCount(ROUND_POPUP::UIPopupResult) > 0; }, 120.0f));
}

TEST(RoundPopupFallback, AResultWithoutViewReleasesTheFieldAndStartsTheNextAttempt) {
    RoundWorld world("clear");
    RoundPopups::Unbind(ROUND_POPUP::UIPopupResult);
    int attempts = 0;
    // A counter stands in for the scene change, so the test can see that the next attempt is asked
    // for exactly once.
    world.round->Hooks().startNextAttempt = [&attempts] { ++attempts; };
    // Read before the shot, because the clear moves D::level on.
    const int level = D::level;
    world.Touch({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(world.StepUntilState(S::Release, 10.0f));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(D::level, level + 1) << "a clear goes on to the next level";
    EXPECT_TRUE(world.Passed({S::CHECK, S::CLEAR, S::Release}));
}

TEST(RoundPopupFallback, AClearWithoutResultViewLoadsTheGameSceneForTheNextLevel) {
    RoundWorld world("clear");
    SceneGame::Register();
    RoundPopups::Unbind(ROUND_POPUP::UIPopupResult);
    // Puts the default hook in place, so that a real scene load runs; the scene was registered
    // above for it.
    world.round->Hooks().startNextAttempt = RoundHooks::Defaults().startNextAttempt;
    GameManager* first = world.round;
    const int level = D::level;
    world.Touch({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(world.StepUntil(
        [&] {
            // READY alone proves nothing, as the first round was in READY too; a different manager
            // shows that the new scene is up.
            GameManager* now = SceneGame::Find(world.w.tree).gameManager;
            return now && now != first && D::m_state == S::READY;
        },
        20.0f));
    EXPECT_EQ(D::level, level + 1);
    EXPECT_GT(D::m_listMissionBrick.size(), 0u) << "the next level's own map";
    EXPECT_TRUE(world.Passed({S::CLEAR, S::Release, S::INIT, S::READY}));
}

struct RoundItems : testing::Test {
    RoundItems() : world("combo") {}
    // Returns the shared table entry itself, so changes made through it are what UseItem sees.
    ItemData& Item(ITEM_TYPE type) { return *Data::Item::GetItemData(type); }
    RoundWorld world;
};

TEST_F(RoundItems, LockedItemsAreRefusedSilentlyAndMissingOnesOpenTheShop) {
    ItemData& item = Item(ITEM_TYPE::REMOVE_LASTLINE);
    item.saveData->state = LOCK_STATE::CLOSE;
    // A full count shows that the lock alone causes the refusal, and that it does not lead to the
    // shop.
    item.saveData->count = 5;
    EXPECT_FALSE(world.round->UseItem(item));
    EXPECT_EQ(world.OpenCount(ROUND_POPUP::UIPopupItemShop), 0);

    item.saveData->state = LOCK_STATE::OPEN;
    item.saveData->count = 0;
    EXPECT_FALSE(world.round->UseItem(item));
    EXPECT_EQ(world.OpenCount(ROUND_POPUP::UIPopupItemShop), 1);
    EXPECT_EQ(BricksInRow(3), 11);
}

TEST_F(RoundItems, RemoveLastLineTakesTheLowestRowAndOneItem) {
    ItemData& item = Item(ITEM_TYPE::REMOVE_LASTLINE);
    item.saveData->state = LOCK_STATE::OPEN;
    item.saveData->count = 2;
    // No frame is stepped before the checks, so bricks, count and scores must all be settled when
    // UseItem returns.
    ASSERT_TRUE(world.round->UseItem(item));
    EXPECT_EQ(item.saveData->count, 1);
    EXPECT_EQ(BricksInRow(3), 0);
    EXPECT_EQ(BricksInRow(4), 11);
    EXPECT_EQ(world.state(), S::READY) << "an item does not change the state";
    // Forced explosions score like any other: 10, 20, ... 110.
    ASSERT_EQ(world.scoreDeltas.size(), 11u);
    EXPECT_EQ(world.scoreDeltas.back(), 110);
}

TEST_F(RoundItems, AddBallOncePerTurn) {
    ItemData& item = Item(ITEM_TYPE::ADD_BALL);
    item.saveData->state = LOCK_STATE::OPEN;
    item.saveData->count = 3;
    ASSERT_TRUE(world.round->UseItem(item));
    EXPECT_FALSE(world.round->UseItem(item)) << "already taken this turn";
    EXPECT_EQ(item.saveData->count, 2);
    // The refused second use added nothing: another 50 balls would make 150.
    EXPECT_EQ(world.parts.ballManager->waitCount(), 100);
}

TEST(RoundUndo, UndoPutsTheShotBackAndOnlyWhileItRuns) {
    RoundWorld world("combo");
    EXPECT_FALSE(world.round->RestoreStage()) << "nothing to undo in READY";
    world.Touch({2.0f, 0.0f, 0.0f});
    // Waits for points, so that the undo has both bricks and score to give back.
    ASSERT_TRUE(world.StepUntil([] { return D::score > 0; }, 10.0f));
    const std::size_t left = D::m_listMissionBrick.size();
    ASSERT_TRUE(world.round->RestoreStage());
    EXPECT_EQ(world.state(), S::READY);
    EXPECT_GT(D::m_listMissionBrick.size(), left);
    // Three rows of 11 bricks, back in the rows they started in.
    EXPECT_EQ(BricksInRow(3) + BricksInRow(4) + BricksInRow(5), 33);
    EXPECT_EQ(D::score, 0) << "the points of the undone shot are taken back";
    // The state is READY at once, but the balls need some frames to fly back.
    EXPECT_TRUE(world.StepUntil([&] { return world.parts.ballManager->IsCollectComplete(); }, 2.0f));
}

TEST(RoundTimers, SpeedUpAfterFiveSecondsAndRetrieveGuideTenSecondsLater) {
    RoundWorld world("open");
    // No floor: the balls stay out until they are called home.
    world.parts.root->Find("Floor")->SetActive(false);
    engine::Node* speedUp = world.round->m_objSpeedUp;
    engine::Node* guide = world.round->m_objRetrieveBallGuide;
    world.Touch({1.0f, 0.0f, 0.0f});
    // 4.9 s and then 5.1 s lie on either side of the five second mark.
    world.StepSeconds(4.9f);
    EXPECT_FALSE(world.parts.ballManager->isSpeedUp());
    world.StepSeconds(0.2f);
    EXPECT_TRUE(world.parts.ballManager->isSpeedUp());
    EXPECT_TRUE(speedUp->activeSelf());
    // The total is now 14.8 s, just short of 5 + 10; the next step takes it to 15.2 s.
    world.StepSeconds(9.7f);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FALSE(speedUp->activeSelf()) << "the notice hides itself";
    world.StepSeconds(0.4f);
    EXPECT_TRUE(guide->activeSelf());

    // Calling the balls home leaves SHOT within the call, which is why the second call is refused.
    ASSERT_TRUE(world.round->RetrieveBall());
    EXPECT_EQ(world.state(), S::NEXT_ROUND);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FALSE(world.round->RetrieveBall()) << "only while the balls fly";
}

}  // namespace
