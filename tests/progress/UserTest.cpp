/*
 * Checks the day change with its daily resets, the countdown to midnight, the terms prompts, gem
 * and item grants, muting around adverts, and the clock itself. Most tests pin Clock to a chosen
 * moment or write straight into the save, call the controller and read the records back. The tests
 * declared with plain TEST have no fixture behind them, so they set the clock or zone offset
 * themselves and must put it back before they end.
 */
#include "tests/progress/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "progress/ControllerItem.h"
#include "progress/ControllerUser.h"
#include "save/SaveCheck.h"

#include <climits>

#include <functional>

namespace progress_test {
namespace {

class UserDayChange : public ProgressTest {};

// The stored value is the midnight of the last run, not its moment. A run at 23:59 on May 1 stores
// May 1 00:00, so two minutes later, at 00:01 on May 2, more than a whole day has passed and the
// change runs again.
TEST_F(UserDayChange, RunsOnlyOnceAWholeDayHasPassedSinceTheStoredMidnight) {
    struct Case {
        const char* name;
        DateTime lastRun;  // moment of the previous day change
        DateTime now;
        bool runs;
    };
    const Case cases[] = {
        {"late evening run, just after midnight", At(2024, 5, 1, 23, 59), At(2024, 5, 2, 0, 1), true},
        {"same day, a second before midnight", At(2024, 5, 1, 0, 0, 1), At(2024, 5, 1, 23, 59, 59), false},
        {"exactly the next midnight", At(2024, 5, 1, 9), At(2024, 5, 2), true},
        {"across a month end", At(2024, 4, 30, 23, 59), At(2024, 5, 1, 0, 1), true},
        {"clock set back a day", At(2024, 5, 3, 10), At(2024, 5, 2, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::Set(c.lastRun);
        // The minimum date lies far in the past, which forces the first call to run and store the
        // midnight of `lastRun`, whatever the previous case left behind.
        Data::User::userData.saveLocalData->lastLoginDate = DateTime::MinValue();
        ASSERT_TRUE(Controller::User::CheckNewDate());
        EXPECT_EQ(Data::User::userData.saveLocalData->lastLoginDate.ticks, c.lastRun.Date().ticks);
        Clock::Set(c.now);
        EXPECT_EQ(Controller::User::CheckNewDate(), c.runs);
        // A call that does not run must also leave the stored date alone. With the clock set back
        // from May 3 to May 2 it stays at May 3.
        const DateTime expected = c.runs ? c.now.Date() : c.lastRun.Date();
        EXPECT_EQ(Data::User::userData.saveLocalData->lastLoginDate.ticks, expected.ticks);
    }
}

TEST_F(UserDayChange, FreshInstallResetsTheDailyFeaturesInOrder) {
    // Each daily feature starts in a used state, so the values checked below can only come from
    // the reset.
    Data::User::playTime = 700.0f;
    Data::DailyFree::dailyFreeData.saveData->rewardCount = 2;
    Data::PlayTime::playTimeDatas[0]->saveData->state = REWARD_STATE::COMPLETE;
    Data::PlayTime::playTimeDatas[1]->saveData->state = REWARD_STATE::ENABLE_REWARD;
    Data::DailyBonus::dailyBonusData.saveData->nextReward = 3;  // yesterday's bonus never collected
    std::vector<std::string> order;
    Controller::DailyFree::m_eventChangeDailyFree.Add([&] { order.push_back("free"); });
    Controller::PlayTime::m_eventChangePlayTime.Add([&] { order.push_back("playTime"); });
    Controller::DailyBonus::m_eventChangeDailyBonus.Add([&] { order.push_back("bonus"); });

    ASSERT_TRUE(Controller::User::CheckNewDate());

    // The handlers share one list, which fixes the order of the resets. The play-time event
    // appears twice, and the table holds two play-time steps.
    EXPECT_EQ(order, (std::vector<std::string>{"free", "playTime", "playTime", "bonus"}));
    EXPECT_EQ(Data::User::playTime, 0.0f);
    EXPECT_EQ(Data::DailyFree::dailyFreeData.saveData->rewardCount, 0);
    EXPECT_TRUE(Data::DailyFree::enableAlert);
    for (const auto& step : Data::PlayTime::playTimeDatas) {
        EXPECT_EQ(step->saveData->state, REWARD_STATE::WAIT);
    }
    EXPECT_TRUE(Data::DailyBonus::dailyBonusData.saveData->enableReward);
    // The day change makes the bonus available again but does not move it on, so a bonus that was
    // not collected is still the next one.
    EXPECT_EQ(Data::DailyBonus::dailyBonusData.saveData->nextReward, 3);
    EXPECT_EQ(Data::User::userData.saveLocalData->lastLoginDate,
              (DateTime{At(2024, 5, 1).ticks, DateTimeKind::Local}));
    // The first call stored today's midnight, so a second call on the same day does nothing.
    EXPECT_FALSE(Controller::User::CheckNewDate());
}

TEST(UserRemainNextDay, CountsDownToLocalMidnightWithoutDays) {
    struct Case {
        DateTime now;
        const char* text;
    };
    // At 16:54:51 there are 7 hours, 5 minutes and 9 seconds left. A remainder of less than a
    // second is cut off and not rounded up, so the text can reach 00:00:00 just before midnight.
    const Case cases[] = {
        {At(2024, 5, 1, 23), "01:00:00"},
        {At(2024, 5, 1, 16, 54, 51), "07:05:09"},
        {At(2024, 5, 1, 23, 59, 59, 5'000'000), "00:00:00"},
        {At(2024, 5, 1, 0, 0, 1), "23:59:59"},
    };
    for (const Case& c : cases) {
        Clock::Set(c.now);
        EXPECT_EQ(Controller::User::GetStrRemainNextDay(), c.text);
    }
    Clock::Set(At(2024, 5, 1, 23));
    EXPECT_EQ(Controller::User::GetRemainNextDay(), std::chrono::hours(1));
    Clock::Reset();
}

class UserTerms : public ProgressTest {};

// The country decides which prompt applies, in upper or lower case, and a stored 1 hides it. US,
// CH and an empty country get neither prompt.
TEST_F(UserTerms, ShownByCountryUntilAccepted) {
    struct Case {
        const char* country;
        int termKR;  // stored acceptance, 0 = none
        int termEU;
        bool kr;
        bool eu;
    };
    const Case cases[] = {
        {"KR", 0, 0, true, false},  {"kr", 0, 0, true, false},  {"KR", 1, 0, false, false},
        {"de", 0, 0, false, true},  {"GB", 0, 0, false, true},  {"HU", 0, 1, false, false},
        {"US", 0, 0, false, false}, {"CH", 0, 0, false, false}, {"", 0, 0, false, false},
    };
    auto& store = engine::SettingsStore::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        const std::string country = c.country;
        // The lambda owns its copy of the country, so the hook does not depend on this loop
        // round's local variable.
        ProgressHooks::Get().deviceCountry = [country] { return country; };
        // Both keys are written in every round, so an acceptance stored for an earlier case cannot
        // hide a prompt in a later one.
        store.SetInt(Controller::User::kTermKR, c.termKR);
        store.SetInt(Controller::User::kTermEU, c.termEU);
        EXPECT_EQ(Controller::User::IsCheckKRTerm(), c.kr);
        EXPECT_EQ(Controller::User::IsCheckEUTerm(), c.eu);
    }
    ProgressHooks::Get().deviceCountry = nullptr;
    store.DeleteAll();
    // With the store emptied no acceptance is left, so the false result comes from having no
    // country hook.
    EXPECT_FALSE(Controller::User::IsCheckKRTerm());
}

class UserGem : public ProgressTest {};

TEST_F(UserGem, PendingGemsLandInPiecesAndTheRestAtTheNextStart) {
    FireCount gemEvents(Controller::User::m_eventChangeGem);
    Controller::User::AddPrevGem(20);
    // Pending gems are not part of the balance yet, so the gem event stays quiet.
    EXPECT_EQ(gemEvents.count(), 0);
    // The fly-in lands 8 of them, then the game is closed.
    Controller::User::AddPrevGem(-8);
    // Landing takes two calls, one lowering the pending amount and one raising the balance;
    // together they keep the total at 20.
    Controller::User::AddGem(8);
    EXPECT_EQ(UserSave().gem, 8);
    EXPECT_EQ(UserSave().prevGem, 12);
    // Build makes new records from the save in memory, which is how the 12 pending gems survive
    // the simulated restart. Init then lands them: 8 + 12 = 20.
    Build();
    Controller::Init();
    EXPECT_EQ(UserSave().gem, 20);
    EXPECT_EQ(UserSave().prevGem, 0);
    // One fire belongs to the 8 gems added by hand and one to the rest landing at the start.
    EXPECT_EQ(gemEvents.count(), 2);
}

TEST_F(UserGem, FullScreenAdMutesAndThenRestoresTheSoundSetting) {
    for (bool soundOn : {true, false}) {
        calls.clear();
        Data::Setting::settingData.saveData->EnableSound = soundOn;
        Controller::User::SystemPause(true);
        Controller::User::SystemPause(false);
        // The flag means mute, so a player with sound on gets 0 after the pause, while one with
        // sound off stays muted with 1.
        const std::string after = soundOn ? "0" : "1";
        EXPECT_EQ(calls, (std::vector<std::string>{"sfx:1", "bgm:1", "sfx:" + after, "bgm:" + after}));
    }
}

}  // namespace
}  // namespace progress_test

namespace progress_test {
namespace {

TEST(ProgressClock, SystemNowIsTheWallClockOfTheDeviceZone) {
    DateTime::SetLocalOffsetProvider([](std::int64_t) { return 9 * 60; });
    const DateTime east = Clock::SystemNow();
    DateTime::SetLocalOffsetProvider([](std::int64_t) { return -5 * 60; });
    const DateTime west = Clock::SystemNow();
    // An empty provider takes the test offset away again, so later tests do not inherit it.
    DateTime::SetLocalOffsetProvider({});
    EXPECT_EQ(east.kind, DateTimeKind::Local);
    EXPECT_GE(east.ToParts().year, 2024);
    // Fourteen hours apart, give or take the moment between the two reads.
    EXPECT_NEAR(static_cast<double>(east.ticks - west.ticks) / DateTime::kTicksPerMinute, 14.0 * 60.0, 1.0);

    Clock::Set(At(2024, 5, 1, 9));
    EXPECT_EQ(Clock::Now(), At(2024, 5, 1, 9));
    Clock::Reset();
    EXPECT_GE(Clock::Now().ToParts().year, 2024);
}

// Grants stop at the most a player can hold instead of wrapping to a negative balance.
TEST_F(UserGem, GrantsSaturateAtTheMostAPlayerCanHold) {
    // The references stay valid through all the cases because nothing here rebuilds the records.
    SaveUserData& user = *Data::User::userData.saveData;
    SaveItem& item = *Data::Item::GetItemData(ITEM_TYPE::ADD_BALL)->saveData;
    struct Case {
        const char* name;
        std::function<void()> grant;
        std::function<int()> value;
    };
    const Case cases[] = {
        {"gems", [] { Controller::User::AddGem(INT_MAX); }, [&] { return user.gem; }},
        {"pending gems",
         [&] {
             // The pending amount may itself be as large as the limit. The cap on the balance then
             // shows when CheckPrevGem lands it on a balance only 5 below that limit.
             Controller::User::AddPrevGem(Save::kMaxAmount);
             Controller::User::CheckPrevGem();
         },
         [&] { return user.gem; }},
        {"items", [] { Controller::Item::AddItem(ITEM_TYPE::ADD_BALL, INT_MAX); },
         [&] { return item.count; }},
        {"pending items",
         [&] {
             Controller::Item::AddPreItem(ITEM_TYPE::ADD_BALL, Save::kMaxAmount);
             Controller::Item::CheckPrevItem();
         },
         [&] { return item.count; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both amounts go back to 5 below the limit in each round, so a grant has room for 5 and
        // has to drop the rest. Adding INT_MAX to such a value without a check would overflow an
        // int.
        user.gem = Save::kMaxAmount - 5;
        item.count = Save::kMaxAmount - 5;
        // A new capture for each case counts only this grant's lines. Exactly one is expected,
        // also for the pending grants, which take two calls.
        engine::LogCapture log;
        c.grant();
        EXPECT_EQ(c.value(), Save::kMaxAmount);
        EXPECT_EQ(log.Lines(), 1) << log.Text();
    }
}

}  // namespace
}  // namespace progress_test
