/*
 * Builds the runtime records in Data from the design tables, joins them to the save records in
 * Save and checks the result. A test that needs a particular save shapes it through the Save
 * getters, writes it with Save::SaveData and then runs Build, which loads the save before the data
 * so that linking and repair see the stored values. Both sides are static state, so the fixture
 * clears them around the tests. A runtime record points at its save record instead of copying it,
 * which is why some checks compare pointers and not just values.
 */
#include "data/DataLoad.h"
#include "tests/save/SaveFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/io/Resources.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

#include <set>

namespace save_test {
namespace {

// Design tables from tests/save/tables: 4 balls (the last of size 7), 3 backgrounds, 7 levels
// (maps for 1..6), 2 items, 2 start items, 2 pass steps, 2 play-time steps, 3 flags.
class DataLoad : public SaveTest {
protected:
    // The resource root has to point at the test tables before Table::LoadData reads them. If a
    // table fails to load, the ASSERT ends the set-up and the test framework skips the test body,
    // so no test runs on half-filled tables.
    void SetUp() override {
        SaveTest::SetUp();
        engine::Resources::SetRoots({testing_support::TestSourceDir() / "save" / "tables"});
        ASSERT_EQ(Table::LoadData(), 0);
        Data::Clear();
    }
    // Undoes the set-up from the inside out: runtime records, then tables, then resource roots,
    // with the base fixture last. What stayed behind in these statics would reach the next test in
    // the same process.
    void TearDown() override {
        Data::Clear();
        Table::Clear();
        engine::Resources::UseDefaultRoots();
        SaveTest::TearDown();
    }
    // The start sequence from the save load on.
    void Build() {
        // Collects what both loads log. The text is copied to m_log before the capture ends with
        // this scope, so a test can search it after Build returns.
        engine::LogCapture log;
        Save::LoadData();
        // The fixed seed makes the loader's random draws repeat from run to run.
        engine::Rng rng(7);
        Data::LoadData(rng);
        m_log = log.Text();
    }
    // Reads the states through the runtime levels, so the result has one entry per table row,
    // including rows whose save record was only created by the build.
    static std::vector<LOCK_STATE> LevelStates() {
        std::vector<LOCK_STATE> out;
        for (const auto& level : Data::Level::levelDatas) {
            out.push_back(level->saveData->state);
        }
        return out;
    }
    std::string m_log;
};

// Short names let a state list for seven levels fit on one line in the case tables.
constexpr LOCK_STATE C = LOCK_STATE::CLOSE;
constexpr LOCK_STATE O = LOCK_STATE::OPEN;
constexpr LOCK_STATE X = LOCK_STATE::COMPLETE;

TEST_F(DataLoad, FreshInstallOwnsFirstBallAndOpensFirstLevel) {
    Build();
    ASSERT_EQ(Data::Ball::ballDatas.size(), 4u);
    std::vector<BALL_STATE> balls;
    for (const auto& ball : Data::Ball::ballDatas) {
        balls.push_back(ball->saveData->state);
    }
    EXPECT_EQ(balls, (std::vector{BALL_STATE::GET, BALL_STATE::CLOSE, BALL_STATE::CLOSE, BALL_STATE::CLOSE}));
    EXPECT_EQ(LevelStates(), (std::vector{O, C, C, C, C, C, C}));

    // Every row got a save record, with the values a new record takes.
    EXPECT_EQ(Save::Level::levels.size(), 7u);
    EXPECT_EQ(Save::Ball::saveBalls.size(), 4u);
    // A fatal check, because the next lines index into this list.
    ASSERT_EQ(Save::Background::saveBackgrounds.size(), 3u);
    EXPECT_TRUE(Save::Background::saveBackgrounds[0]->isOpen);
    EXPECT_FALSE(Save::Background::saveBackgrounds[1]->isOpen);
    EXPECT_TRUE(Save::Background::saveBackgrounds[2]->isOpen);  // a row without open_level opens at 0
    EXPECT_EQ(Data::Item::GetItemData(ITEM_TYPE::REMOVE_LASTLINE)->saveData->count, 2);
    EXPECT_EQ(Data::Item::GetStartItemData(START_ITEM_TYPE::SPLASH)->saveData->count, 4);
    // A start item type without a loaded row is answered with null, not with a default record.
    EXPECT_EQ(Data::Item::GetStartItemData(START_ITEM_TYPE::ROCKET), nullptr);
    EXPECT_EQ(Save::PlayTime::savePlayTimes.size(), 2u);
    EXPECT_EQ(Save::Pass::savePasses.size(), 2u);
    EXPECT_EQ(Save::Inhouse::saveInhouses.size(), 2u);

    // A second build finds the records it made and adds none.
    Data::LoadData();
    EXPECT_EQ(Save::Level::levels.size(), 7u);
    // Equal pointers show that the rebuilt level is linked to the existing save record and not to
    // a copy of it.
    EXPECT_EQ(Data::Level::levelDatas[0]->saveData, Save::Level::levels[0]);
}

// The expected lists follow one rule: going up from level 1, the first level that is not complete
// ends up open and the others keep their state. {C, C, O} becomes {O, C, O} because level 1 is the
// first unfinished one, even though level 3 is already open. Five complete levels open level 6,
// whose record is new.
TEST_F(DataLoad, OpenLevelRepair) {
    struct Case {
        const char* what;
        std::vector<LOCK_STATE> saved;  // levels 1.. in save; the rest are new records
        std::vector<LOCK_STATE> built;
    };
    const Case cases[] = {
        {"1-5 complete, none open", {X, X, X, X, X}, {X, X, X, X, X, O, C}},
        {"1 closed, 3 open", {C, C, O}, {O, C, O, C, C, C, C}},
        {"an open level comes first", {X, O, C, X}, {X, O, C, X, C, C, C}},
        {"every level complete", {X, X, X, X, X, X, X}, {X, X, X, X, X, X, X}},
    };
    for (const Case& c : cases) {
        // Without this, states of the case before would stay in the save: the first case stores
        // five levels and the second just three, so levels 4 and 5 would still be complete.
        Save::Clear();
        for (std::size_t i = 0; i < c.saved.size(); ++i) {
            // The getter creates the record if the list has none. Levels count from 1 while i
            // counts from 0.
            Save::Level::GetSaveLevel(static_cast<int>(i) + 1)->state = c.saved[i];
        }
        Save::SaveData();
        Build();
        EXPECT_EQ(LevelStates(), c.built) << c.what;
    }
}

// The last clear level is the highest complete one, even past a gap: {X, C, X, C} gives 3. The
// last open level is the highest open one, and the last clear level stands in when nothing is
// open.
TEST_F(DataLoad, LevelLookups) {
    struct Case {
        std::vector<LOCK_STATE> states;
        int lastClear;
        int lastOpen;
    };
    const Case cases[] = {
        {{O, C, C, C, C, C, C}, 1, 1},  // nothing complete: the first level
        {{X, X, X, O, C, C, C}, 3, 4},
        {{X, X, X, X, X, X, X}, 7, 7},  // nothing open: the last complete
        {{X, C, X, C, C, C, C}, 3, 3},
    };
    Build();
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            // States are written straight into the built records. Another Build would run the
            // open-level repair and change lists such as {X, C, X, C}.
            Data::Level::levelDatas[i]->saveData->state = c.states[i];
        }
        EXPECT_EQ(Data::Level::GetLastClearLevelData()->level, c.lastClear);
        EXPECT_EQ(Data::Level::GetLastOpenLevelData()->level, c.lastOpen);
    }
    EXPECT_TRUE(Data::Level::GetLevelData(3)->isHard);
    EXPECT_FALSE(Data::Level::GetLevelData(5)->isHard);  // only 1 marks a hard level
    EXPECT_EQ(Data::Level::GetLevelData(8), nullptr);

    // With no rows there is no first level to fall back on, so both lookups have to return null.
    Data::Level::levelDatas.clear();
    EXPECT_EQ(Data::Level::GetLastClearLevelData(), nullptr);
    EXPECT_EQ(Data::Level::GetLastOpenLevelData(), nullptr);
}

TEST_F(DataLoad, BallsRadiusAndSelection) {
    // Two balls selected, listed in the save in another order than the table's.
    Save::Ball::GetSaveBall(3)->isSelect = true;
    Save::Ball::GetSaveBall(1)->isSelect = true;
    Save::SaveData();
    Build();
    std::vector<float> radii;
    for (const auto& ball : Data::Ball::ballDatas) {
        radii.push_back(ball->radius);
    }
    EXPECT_EQ(radii, (std::vector{13.0f, 12.0f, 14.0f, 13.0f}));
    // The last table row has size 7, so its entry in the list above and this direct call must
    // agree.
    EXPECT_EQ(BallData::GetRadius(7), 13.0f);
    EXPECT_EQ(Data::Ball::GetSelectBall()->index, 1);  // first in table order
    EXPECT_EQ(Data::Ball::GetBallData(2)->addBallCount, 2);
    EXPECT_EQ(Data::Ball::GetBallData(2)->price, 150);

    Save::Clear();
    // Build would read the saved selection back from storage, so the data is loaded directly on
    // top of the emptied save lists.
    Data::LoadData();
    EXPECT_EQ(Data::Ball::GetSelectBall(), nullptr);  // choosing one is the shop's start check
}

// The two saved play-time states show that the build resets just the reward that is ready but not
// taken: ENABLE_REWARD goes back to WAIT, while COMPLETE is kept.
TEST_F(DataLoad, CopiedRowsAndOtherLookups) {
    Save::PlayTime::GetSavePlayTime(0)->state = REWARD_STATE::ENABLE_REWARD;
    Save::PlayTime::GetSavePlayTime(1)->state = REWARD_STATE::COMPLETE;
    Save::SaveData();
    Build();
    EXPECT_EQ(Data::PlayTime::GetPlayTimeData(0)->saveData->state, REWARD_STATE::WAIT);  // earned again
    EXPECT_EQ(Data::PlayTime::GetPlayTimeData(1)->saveData->state, REWARD_STATE::COMPLETE);
    EXPECT_EQ(Data::PlayTime::GetPlayTimeData(1)->completeTime, 15);

    const auto inhouse = Data::Inhouse::inhouseDatas[1];
    EXPECT_EQ(inhouse->type, INHOUSE_TYPE::PROMO_GAME_C);
    EXPECT_EQ(inhouse->ios, "7");
    EXPECT_EQ(Data::Inhouse::inhouseDatas[0]->ios, "1000000001");

    // Level 4 finds the item and level 3 gives null, so a caller has to check the result before
    // using it.
    EXPECT_EQ(Data::Item::GetItemDataByOpenLevel(4)->type, ITEM_TYPE::REMOVE_LASTLINE);
    EXPECT_TRUE(Data::Item::GetItemDataByOpenLevel(4)->isUseInfiniteInGuide);
    EXPECT_EQ(Data::Item::GetItemDataByOpenLevel(3), nullptr);
    EXPECT_EQ(Data::DailyBonus::GetDailyBonusReward(1)->rewardIndex, 2);
    EXPECT_EQ(Data::DailyBonus::GetDailyBonusReward(0)->type, REWARD_TYPE::GEM);
    EXPECT_EQ(Data::DailyFree::GetDailyFreeRewardData(1)->rewardCount, 20);
    EXPECT_EQ(Data::Pass::GetPassData(1)->level, 5);
    EXPECT_EQ(Data::Help::helpDatas[0]->explain, "Guide0");

    // The platform flag is read on each call, so flipping it changes the id returned by the same
    // record without a reload.
    const auto& achievement = *Data::Achievement::achievementGameServiceDatas[0];
    Data::Achievement::SetLeaderboardIDs("aos.board", "ios.board");
    Data::Achievement::runningOnAndroid = true;
    EXPECT_EQ(achievement.GetID(), "aos.ach0");
    EXPECT_EQ(Data::Achievement::GetLeaderboardID(), "aos.board");
    Data::Achievement::runningOnAndroid = false;
    EXPECT_EQ(achievement.GetID(), "ios.ach0");
    EXPECT_EQ(Data::Achievement::GetLeaderboardID(), "ios.board");

    // Maps exist for levels 1 to 6, so the log has to name 7 but not 6, the last level that has
    // one.
    EXPECT_NE(m_log.find("level 7 has no map"), std::string::npos) << m_log;
    EXPECT_EQ(m_log.find("level 6 has no map"), std::string::npos) << m_log;
}

TEST_F(DataLoad, PlaceholderRank) {
    Build();
    EXPECT_EQ(Data::Rank::arrayFlags, (std::vector<std::string>{"JP", "KR", "US"}));
    ASSERT_EQ(Data::Rank::rankDatas.size(), 100u);
    // The rows differ in rank and flag alone. A set checks that each of the three flags turns up
    // and no other does, without tying the test to the order of the draws.
    std::set<std::string> flags;
    for (int i = 0; i < 100; ++i) {
        const RankData& r = *Data::Rank::rankDatas[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.rank, i + 1);
        EXPECT_EQ(r.name, "Plinkora");
        EXPECT_EQ(r.lv, 1000);
        EXPECT_EQ(r.star, 3000);
        flags.insert(r.contry);
    }
    EXPECT_EQ(flags, (std::set<std::string>{"JP", "KR", "US"}));
    // The same object as the entry at index 3, which is rank 4, and not a copy.
    EXPECT_EQ(Data::Rank::myRankData, Data::Rank::rankDatas[3]);
    EXPECT_EQ(Data::Rank::myRankData->contry, "KR");

    // With no sprites to draw from, the listed flag becomes an empty string, while myRankData
    // still has KR and so does not depend on the sprites found.
    engine::Resources::SetRoots({m_dir.path});  // no flag sprites at all
    Data::LoadData();
    EXPECT_EQ(Data::Rank::rankDatas[0]->contry, "");
    EXPECT_EQ(Data::Rank::myRankData->contry, "KR");
}

// Changes made through a runtime record are what the next save writes; a cloud restore rebuilds
// the records on the restored lists and keeps the counters no loader fills.
TEST_F(DataLoad, SharedSaveRecordsAndCloudRebuild) {
    Build();
    Data::Ball::GetBallData(2)->saveData->state = BALL_STATE::GET;
    Data::User::userData.saveData->gem = 321;
    Data::Level::GetLevelData(1)->saveData->state = LOCK_STATE::COMPLETE;
    // Taken after the edits above, so it holds 321 gems. The value 5 set further down must not
    // reach it.
    const auto cloud = Save::GetCloudSaveData();

    Save::SaveData();
    Restart();
    Data::LoadData();
    EXPECT_EQ(Data::Ball::GetBallData(2)->saveData->state, BALL_STATE::GET);
    EXPECT_EQ(Data::User::userData.saveData->gem, 321);
    // Level 1 was saved as complete and level 2 as closed, so the repair opens level 2 during this
    // load.
    EXPECT_EQ(LevelStates(), (std::vector{X, O, C, C, C, C, C}));

    // The gem count and the emptied level list have to be replaced by the cloud values. The alert
    // flag, the play time and the open backgrounds have to survive the rebuild.
    Data::User::userData.saveData->gem = 5;
    Data::DailyFree::enableAlert = true;
    Data::User::playTime = 42.0f;
    Data::Background::listOpenBG.push_back(Data::Background::backgroundDatas[1]);
    Save::Level::levels.clear();
    ASSERT_TRUE(Save::LoadCloud(cloud));
    Data::LoadData();
    // A runtime record still pointing at a save record from before the restore would take changes
    // that the next save does not write.
    EXPECT_EQ(Data::User::userData.saveData, Save::UserData::userSave);
    EXPECT_EQ(Data::User::userData.saveData->gem, 321);
    EXPECT_EQ(Data::Level::levelDatas[0]->saveData, Save::Level::levels[0]);
    EXPECT_TRUE(Data::DailyFree::enableAlert);
    EXPECT_EQ(Data::User::playTime, 42.0f);
    ASSERT_EQ(Data::Background::listOpenBG.size(), 1u);
    EXPECT_EQ(Data::Background::listOpenBG.front()->index, 1);
}

}  // namespace
}  // namespace save_test
