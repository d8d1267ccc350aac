/*
 * Runs a level clear and the clear-count reward against the fixture's small tables and checks what
 * they leave behind: stars, level states, unlocks, outside calls and the written save. ClearLevel
 * takes no arguments, so level, score and star thresholds go into the static Data::Ingame record
 * before the call, and the effects are read back from the Data records. Progress set up through
 * LevelSave or CompleteUpTo exists only in memory and must be in place before the clear, because a
 * first clear and a replay take different paths.
 */
#include "ingame/IngameData.h"
#include "tests/progress/ProgressFixture.h"

#include "engine/io/SettingsStore.h"
#include "save/Save.h"

#include <filesystem>

namespace progress_test {
namespace {

class LevelClear : public ProgressTest {
protected:
    // Plays `level` to the end with that score against thresholds 28 (two stars) and 55 (three).
    void Win(int level, int score) {
        Data::Ingame::level = level;
        Data::Ingame::secondStarScore = 28;
        Data::Ingame::maxStarScore = 55;
        Data::Ingame::score = score;
        // Emptying the store first means that a "level" key found after the clear was written by
        // that clear and not by an earlier loop round.
        engine::SettingsStore::Instance().DeleteAll();
        Controller::Level::ClearLevel();
    }
    static bool SaveWritten() { return engine::SettingsStore::Instance().HasKey("level"); }
};

TEST_F(LevelClear, StarsKeepTheBestAtTheThresholds) {
    struct Case {
        int storedStar;
        int score;
        int star;
    };
    const Case cases[] = {
        {0, 0, 1},  {0, 27, 1}, {0, 28, 2},  // exactly the two-star score gives 2
        {0, 55, 2},                          // exactly the three-star score still gives 2
        {0, 56, 3}, {3, 10, 3},              // stars never go down
        {1, 40, 2},
    };
    // The cases share one fixture, so each round sets state and star again. Marking the level
    // COMPLETE makes each round a replay. In {3, 10, 3} the score 10 is under 28 and earns one
    // star, but the stored 3 is higher and stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        LevelSave(1).state = LOCK_STATE::COMPLETE;
        LevelSave(1).star = c.storedStar;
        Win(1, c.score);
        EXPECT_EQ(LevelSave(1).star, c.star);
        // The star count from before the clear is kept apart from the new one; for {1, 40, 2} it
        // is 1 while the save already holds 2.
        EXPECT_EQ(Data::Level::GetLevelData(1)->prevStarCount, c.storedStar);
        EXPECT_TRUE(SaveWritten());
    }
}

TEST_F(LevelClear, FirstClearUnlocksWhatTheProgressOpens) {
    CompleteUpTo(9);
    // The level must not be COMPLETE yet, or the clear would count as a replay and skip the
    // unlocks checked below.
    Data::Level::GetLevelData(10)->saveData->state = LOCK_STATE::OPEN;
    FireCount bg(Controller::Background::m_eventChangeBackground);
    FireCount pass(Controller::Pass::m_eventChangePass);

    Win(10, 60);

    EXPECT_EQ(LevelSave(10).state, LOCK_STATE::COMPLETE);
    EXPECT_EQ(LevelSave(10).star, 3);
    EXPECT_EQ(LevelSave(11).state, LOCK_STATE::OPEN);
    // clearLevel counts first clears made through the controller. CompleteUpTo(9) does not touch
    // it, so it goes from 0 to 1 and not to 10.
    EXPECT_EQ(UserSave().clearLevel, 1);
    // The comparison fixes the order of the outside calls as well as their content. The
    // leaderboard receives the level number 10, not the score of 60.
    EXPECT_EQ(calls, (std::vector<std::string>{"achievement:ios.level_0010", "levelComplete:10",
                                               "leaderboard:10:board.ios"}));
    EXPECT_TRUE(Data::Pass::m_enableAlert);  // steps 3, 6 and 9 are waiting
    // Only a minimum is required here, so the test does not depend on how many times the pass
    // event fires during one clear.
    EXPECT_GE(pass.count(), 1);
    EXPECT_TRUE(Data::Background::backgroundDatas[1]->saveData->isOpen);
    EXPECT_EQ(bg.count(), 1);
    // Items are checked against the level that opens now: ADD_BALL (10) is past, REMOVE_LASTLINE
    // (12) still ahead; ROCKET (5) unlocks.
    EXPECT_EQ(Data::Item::items[0]->saveData->state, LOCK_STATE::COMPLETE);
    EXPECT_EQ(Data::Item::items[1]->saveData->state, LOCK_STATE::CLOSE);
    // OPEN and COMPLETE are different states: ROCKET becomes OPEN in this clear, while SPLASH (15)
    // is still ahead of level 11 and stays closed.
    EXPECT_EQ(Data::Item::startItems[1]->saveData->state, LOCK_STATE::OPEN);
    EXPECT_EQ(Data::Item::startItems[2]->saveData->state, LOCK_STATE::CLOSE);
    for (const auto& ball : Data::Ball::ballDatas) {
        EXPECT_EQ(ball->saveData->state, BALL_STATE::GET);
    }
    EXPECT_TRUE(SaveWritten());
    EXPECT_TRUE(std::filesystem::exists(Save::GetFilePath("level")));
}

// Level 10 is already complete, so a score of 30 lifts the star from 1 to 2 and nothing else
// moves. Background 1 opens at level 10 but stays closed, because CompleteUpTo only edits level
// states and a replay does not run the background check. The save is still written.
TEST_F(LevelClear, ReplayRaisesStarsButRunsNoUnlockAgain) {
    CompleteUpTo(10);
    LevelSave(10).star = 1;
    Win(10, 30);
    EXPECT_EQ(LevelSave(10).star, 2);
    EXPECT_EQ(UserSave().clearLevel, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Data::Background::listOpenBG.empty());
    EXPECT_FALSE(Data::Background::backgroundDatas[1]->saveData->isOpen);
    EXPECT_TRUE(SaveWritten());
}

// Level 50 is the last table row, so there is no level 51 to open and the clear has to cope with
// that. A score of 0 still earns one star.
TEST_F(LevelClear, LastLevelCompletesAndOpensNothing) {
    CompleteUpTo(49);
    Win(50, 0);
    EXPECT_EQ(LevelSave(50).state, LOCK_STATE::COMPLETE);
    EXPECT_EQ(LevelSave(50).star, 1);
    EXPECT_EQ(UserSave().clearLevel, 1);
    EXPECT_TRUE(Called("leaderboard:50:board.ios"));
    for (const auto& level : Data::Level::levelDatas) {
        EXPECT_EQ(level->saveData->state, LOCK_STATE::COMPLETE);
    }
    EXPECT_TRUE(SaveWritten());
}

TEST_F(LevelClear, DefeatArmsTheSplashOfferAndAClearDisarmsIt) {
    FireCount splash(Controller::Level::m_eventChangeEnableSplashAds);
    Data::Ingame::level = 1;
    Controller::Level::SetEnableAdsSplash(true);
    EXPECT_TRUE(LevelSave(1).enableAdsSplash);
    EXPECT_FALSE(LevelSave(2).enableAdsSplash);
    Win(1, 10);
    EXPECT_FALSE(LevelSave(1).enableAdsSplash);
    // One fire comes from arming the offer and one from the clear that disarms it. The flag
    // belongs to a single level, which is why level 2 stayed untouched above.
    EXPECT_EQ(splash.count(), 2);
}

TEST_F(LevelClear, InGameRecordReachesTheControllersThroughItsHooks) {
    // The in-game controller reaches the progression through these hooks, so they are installed
    // before any of the calls below.
    Controller::Ingame::SetHooks(Controller::ProgressIngameHooks());
    CompleteUpTo(30);
    Data::Ingame::level = 31;
    LevelSave(31).enableAdsSplash = true;
    Controller::Ingame::AddSplashEnergy();  // gaining energy disarms the offer
    EXPECT_FALSE(LevelSave(31).enableAdsSplash);
    EXPECT_EQ(Controller::Ingame::GetAddballCountByClearLevel(), 2);
    Controller::Ingame::SetLevel(99);
    // A level past the end of the table is clamped to the last one, so 99 becomes 50.
    EXPECT_EQ(Data::Ingame::level, 50);
    Data::Item::startItems[0]->saveData->count = 2;
    Controller::Ingame::SetFirstUseItem(START_ITEM_TYPE::LASER, true);
    Controller::Ingame::UseStartItem();
    // Marking the item for first use is not what the test measures; after UseStartItem one of the
    // two owned LASER items is gone.
    EXPECT_EQ(Data::Item::startItems[0]->saveData->count, 1);
}

class LevelReward : public ProgressTest {};

// The expected gauges fit five clears per bonus: 12 - 5 x 1 = 7 before the payment and 12 - 5 x 2
// = 2 after it. Since 2 is below 5, the second request is refused, adds no gems and fires no
// event.
TEST_F(LevelReward, GaugeOfTwelveClearsWithOneBonusPaysOnceMore) {
    UserSave().clearLevel = 12;
    UserSave().rewardClearLevel = 1;
    FireCount paid(Controller::Reward::m_eventChangeRewardClearCount);
    EXPECT_EQ(Controller::Reward::GetClearRewardGauge(), 7);
    EXPECT_TRUE(Controller::Reward::GetClearReward());
    EXPECT_EQ(Controller::Reward::GetClearRewardGauge(), 2);
    EXPECT_EQ(UserSave().prevGem, 20);
    EXPECT_EQ(UserSave().gem, 0);  // pending until the gem effect lands
    EXPECT_FALSE(Controller::Reward::GetClearReward());
    EXPECT_EQ(UserSave().prevGem, 20);
    EXPECT_EQ(UserSave().rewardClearLevel, 2);
    EXPECT_EQ(paid.count(), 1);
}

}  // namespace
}  // namespace progress_test
