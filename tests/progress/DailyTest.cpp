/*
 * Checks three daily rewards: the seven-step bonus cycle, the free gem steps and the play-time
 * ladder. They work on global data that ProgressTest prepares. The bonus needs the clock set
 * first, then CheckNewDate to open the day, then one collection; the ladder ignores the clock and
 * grows by the seconds passed to it. Collected gems and start items go to the pending counters
 * prevGem and prevAddCount, which is why the tests read those.
 */
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

class DailyBonusCycle : public ProgressTest {};

TEST_F(DailyBonusCycle, OneCollectionPerDayWalksTheCycleAndWraps) {
    SaveDailyBonus& save = *Data::DailyBonus::dailyBonusData.saveData;
    int gems = 0;
    int rockets = 0;
    // Eight days are one more than the cycle has steps, so the last day has to pay step 0 again.
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(day);
        Clock::Set(At(2024, 5, 1 + day, 8));
        ASSERT_TRUE(Controller::User::CheckNewDate());
        const int step = day % 7;
        EXPECT_EQ(save.nextReward, step);
        ASSERT_TRUE(Controller::DailyBonus::GetReard());
        EXPECT_FALSE(Controller::DailyBonus::GetReard());  // once a day
        // Even steps pay 10, 30, 50 and 70 gems, odd ones a single rocket. Nothing is credited in
        // between, so after the eighth day 10 + 30 + 50 + 70 + 10 = 170 gems and 3 rockets are
        // pending.
        if (step % 2 == 0) {
            gems += 10 * (step + 1);
        } else {
            rockets += 1;
        }
        EXPECT_EQ(UserSave().prevGem, gems);
        EXPECT_EQ(Data::Item::GetStartItemData(START_ITEM_TYPE::ROCKET)->saveData->prevAddCount, rockets);
        EXPECT_EQ(save.nextReward, (step + 1) % 7);
        EXPECT_FALSE(save.enableReward);
    }
    // Start items stay pending until the reward popup or the next start credits them.
    EXPECT_EQ(Data::Item::GetStartItemData(START_ITEM_TYPE::ROCKET)->saveData->count, 0);
}

TEST_F(DailyBonusCycle, MissedDayDoesNotAdvanceTheCycle) {
    SaveDailyBonus& save = *Data::DailyBonus::dailyBonusData.saveData;
    save.nextReward = 4;
    Controller::User::CheckNewDate();
    // Skips 2 May. The new day opens the bonus again, but only a collection moves the step on, so
    // it stays at 4.
    Clock::Set(At(2024, 5, 3, 8));
    Controller::User::CheckNewDate();
    EXPECT_TRUE(save.enableReward);
    EXPECT_EQ(save.nextReward, 4);
    // A stored step the cycle no longer has starts it again.
    save.nextReward = 12;
    // 10 gems is the pay of step 0. Taking 12 modulo 7 would land on step 5 and pay a rocket
    // instead.
    EXPECT_TRUE(Controller::DailyBonus::GetReard());
    EXPECT_EQ(UserSave().prevGem, 10);
    EXPECT_EQ(save.nextReward, 1);
}

class DailyFreeSteps : public ProgressTest {};

TEST_F(DailyFreeSteps, StepsPayInOrderUntilTheDayIsUsedUp) {
    EXPECT_EQ(Controller::DailyFree::GetTotalDailyFreeReward(), 20);
    FireCount changed(Controller::DailyFree::m_eventChangeDailyFree);
    const int expected[] = {5, 5, 10};
    int pending = 0;
    for (int gems : expected) {
        ASSERT_TRUE(Controller::DailyFree::GetReward());
        pending += gems;
        EXPECT_EQ(Data::DailyFree::currentReward, gems);
        EXPECT_EQ(UserSave().prevGem, pending);
    }
    EXPECT_FALSE(Controller::DailyFree::GetReward());
    EXPECT_EQ(UserSave().prevGem, 20);
    // Three, though GetReward ran four times: the refused call fires no event.
    EXPECT_EQ(changed.count(), 3);
    Controller::User::CheckNewDate();
    EXPECT_EQ(Data::DailyFree::dailyFreeData.saveData->rewardCount, 0);
    EXPECT_TRUE(Controller::DailyFree::GetReward());
}

class PlayTimeLadder : public ProgressTest {
protected:
    static REWARD_STATE State(int index) { return Data::PlayTime::GetPlayTimeData(index)->saveData->state; }
};

TEST_F(PlayTimeLadder, StepReachedAtExactlyItsMinutes) {
    struct Case {
        float seconds;
        REWARD_STATE first;  // the 10-minute step
    };
    // The limit of 10 minutes is 600 seconds and is inclusive.
    const Case cases[] = {{599.9f, REWARD_STATE::WAIT}, {600.0f, REWARD_STATE::ENABLE_REWARD}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Clears the time and the states, or the second case would start with the 599.9 seconds of
        // the first.
        Controller::PlayTime::SetNewDate();
        Controller::PlayTime::AddPlayTime(c.seconds);
        EXPECT_EQ(State(0), c.first);
        EXPECT_EQ(State(1), REWARD_STATE::WAIT);
        EXPECT_EQ(Controller::PlayTime::IsAnyEnableReward(), c.first == REWARD_STATE::ENABLE_REWARD);
    }
    // Frames of a stopped game time add nothing.
    Controller::PlayTime::SetNewDate();
    Controller::PlayTime::AddPlayTime(599.0f);
    Controller::PlayTime::AddPlayTime(0.0f);
    Controller::PlayTime::AddPlayTime(-5.0f);
    // An exact comparison works here, since 599 has an exact float value and neither 0 nor a
    // negative time may change it.
    EXPECT_EQ(Data::User::playTime, 599.0f);
    Controller::PlayTime::AddPlayTime(1.0f);
    EXPECT_EQ(State(0), REWARD_STATE::ENABLE_REWARD);
}

TEST_F(PlayTimeLadder, CollectingTheLastStepStartsTheLadderAgain) {
    FireCount changed(Controller::PlayTime::m_eventChangePlayTime);
    // 60 * 60 * 21 frames of 1/60 second make 21 minutes. Summing so many small floats drifts a
    // little, so the total should not be expected to be exact.
    for (int frame = 0; frame < 60 * 60 * 21; ++frame) {
        Controller::PlayTime::AddPlayTime(1.0f / 60.0f);
    }
    EXPECT_EQ(State(1), REWARD_STATE::ENABLE_REWARD);
    // One event for each step that opens, not one per frame.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(Controller::PlayTime::GetPlayTimeReward(5));
    EXPECT_TRUE(Controller::PlayTime::GetPlayTimeReward(0));
    EXPECT_FALSE(Controller::PlayTime::GetPlayTimeReward(0));
    EXPECT_EQ(State(0), REWARD_STATE::COMPLETE);
    EXPECT_EQ(UserSave().prevGem, 5);
    EXPECT_TRUE(Controller::PlayTime::GetPlayTimeReward(1));
    EXPECT_EQ(UserSave().prevGem, 15);
    // Taking the last step resets the whole ladder, so the first step goes from COMPLETE back to
    // WAIT and the time to 0. The gems of both steps, 5 + 10, stay pending.
    EXPECT_EQ(State(0), REWARD_STATE::WAIT);
    EXPECT_EQ(State(1), REWARD_STATE::WAIT);
    EXPECT_EQ(Data::User::playTime, 0.0f);
    Controller::PlayTime::AddPlayTime(600.0f);
    EXPECT_EQ(State(0), REWARD_STATE::ENABLE_REWARD);
}

}  // namespace
}  // namespace progress_test
