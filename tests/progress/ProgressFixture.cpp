/*
 * Builds the world the progression tests run in and takes it down again. Tables, save, clock, time
 * zone and hooks are process-wide, so SetUp replaces them before each test and TearDown clears or
 * resets them afterwards. SetUp first redirects storage, then fills the tables, and calls Build
 * last, because the runtime records are made from the tables and the save. The installed hooks
 * append text to `calls`, which lets a test compare both the content and the order of outside
 * calls.
 */
#include "tests/progress/ProgressFixture.h"

#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/io/DataDir.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "save/Save.h"
#include "tables/Table.h"

#include <algorithm>

namespace progress_test {

DateTime At(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks) {
    // The result of FromParts is dereferenced unchecked, so the arguments must form a real date
    // and time.
    return *DateTime::FromParts(year, month, day, hour, minute, second, fractionTicks, DateTimeKind::Local);
}

FireCount::FireCount(engine::Event& event) : m_event(event) {
    // The handler captures a copy of the shared pointer and not `this`, so the counter it writes
    // to stays alive as long as the handler does.
    std::shared_ptr<int> count = m_count;
    m_token = m_event.Add([count] { ++*count; });
}

FireCount::~FireCount() {
    // The event is held by reference and must outlive this object. Removing the handler here lets
    // a loop create a new counter in each round without old ones piling up.
    m_event.Remove(m_token);
}

namespace {

void InstallTables() {
    Table::Clear();
    for (int lv = 1; lv <= 50; ++lv) {
        // The second column is 1 for levels 10, 20, 30, 40 and 50 and 0 for the others.
        Table::Level::tableLevels.push_back({lv, lv % 10 == 0 ? 1 : 0});
    }
    Table::Item::tableItems = {
        {0, "ItemName0", 3, 60, 10, false, "ItemExplain0"},
        {1, "ItemName1", 0, 80, 12, true, "ItemExplain1"},
    };
    Table::Item::tableStartItems = {
        {0, "StartItemName0", 0, 50, 0, "StartItemExplain0"},
        {1, "StartItemName1", 0, 60, 5, "StartItemExplain1"},
        {2, "StartItemName2", 0, 80, 15, "StartItemExplain2"},
    };
    Table::Ball::tableBalls = {{0, 2, 0, 0}, {1, 1, 1, 100}, {2, 3, 1, 100}, {3, 2, 2, 150}};
    Table::Background::tableBackgrounds = {{0, 0}, {1, 10}, {2, 30}, {3, 40}};
    Table::Pass::tablePasses = {{0, 3}, {1, 6}, {2, 9}};
    Table::PlayTime::tablePlayTimes = {{0, 10, 5}, {1, 20, 10}};
    // For example, i = 2 gives 30 gems and i = 3 gives one ROCKET.
    for (int i = 0; i < 7; ++i) {
        if (i % 2 == 0) {
            Table::DailyBonus::dailyBonus.push_back({i, REWARD_TYPE::GEM, 0, 10 * (i + 1)});
        } else {
            Table::DailyBonus::dailyBonus.push_back(
                {i, REWARD_TYPE::STARTITEM, static_cast<int>(START_ITEM_TYPE::ROCKET), 1});
        }
    }
    Table::Reward::tableDailyFreeRewards = {{0, 5}, {1, 5}, {2, 10}};
    for (int level : {1, 10, 20}) {
        const std::string id = engine::Format("level_{0:D4}", level);
        // The size is read before the row is added, so the rows get the indexes 0, 1 and 2. The
        // four-digit format turns level 10 into "level_0010".
        Table::Achievement::tableAchievementGameServices.push_back(
            {static_cast<int>(Table::Achievement::tableAchievementGameServices.size()), "ios." + id,
             "aos." + id, level});
    }
    Table::Inhouse::tableInhouses = {{0, "promo.a", 1001}, {1, "promo.b", 1002}};
}

}  // namespace

void ProgressTest::SetUp() {
    engine::DataDir::Set(m_dir.path / "player");
    engine::SettingsStore::Instance().Open(m_dir.path / "player" / "settings.json");
    engine::Resources::SetRoots({m_dir.path / "assets"});
    // A fixed offset of 540 minutes keeps local dates independent of the time zone of the machine
    // running the tests.
    DateTime::SetLocalOffsetProvider([](std::int64_t) { return 9 * 60; });
    Save::SetDeviceLanguageSource([] { return std::string("en"); });
    Save::Clear();
    InstallTables();
    Controller::ResetProgress();
    Controller::Ingame::Reset();
    Clock::Set(At(2024, 5, 1, 12));
    Data::Achievement::SetLeaderboardIDs("board.aos", "board.ios");

    // The lambdas capture `this` and the analytics sink is passed as a pointer to a member, so
    // these hooks are only usable while the fixture exists.
    ProgressHooks hooks;
    auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    hooks.setMuteSFX = [this, flag](bool mute) { calls.push_back("sfx:" + flag(mute)); };
    hooks.setMuteBGM = [this, flag](bool mute) { calls.push_back("bgm:" + flag(mute)); };
    hooks.setLanguageData = [this](LANGUAGE_TYPE type) {
        calls.push_back(engine::Format("language:{0}", type));
    };
    hooks.setChangeFont = [this, flag](bool on) { calls.push_back("font:" + flag(on)); };
    hooks.reportAchievement = [this](const std::string& id) { calls.push_back("achievement:" + id); };
    hooks.reportLeaderboard = [this](std::int64_t score, const std::string& id) {
        calls.push_back(engine::Format("leaderboard:{0}:{1}", score, id));
    };
    hooks.analytics = &m_analytics;
    ProgressHooks::Set(std::move(hooks));

    Build();
}

void ProgressTest::TearDown() {
    Controller::ResetProgress();
    Controller::Ingame::Reset();
    Clock::Reset();
    Data::Clear();
    Save::Clear();
    Table::Clear();
    Save::SetDeviceLanguageSource({});
    DateTime::SetLocalOffsetProvider({});
    engine::Resources::UseDefaultRoots();
    engine::SettingsStore::Instance().Open({});
    engine::DataDir::Set(engine::DataDir::Default());
}

void ProgressTest::Build() {
    Data::Clear();
    Data::LoadData(m_rng);
}

// Levels above level + 1 keep their state. Nothing else happens: no event, no outside call, no
// clearLevel count and no written save, so tests can set up progress without side effects.
void ProgressTest::CompleteUpTo(int level) {
    for (const auto& data : Data::Level::levelDatas) {
        if (data->level <= level) {
            data->saveData->state = LOCK_STATE::COMPLETE;
        } else if (data->level == level + 1) {
            data->saveData->state = LOCK_STATE::OPEN;
        }
    }
}

// Looks for an exact match at any position, for tests that do not care about order or repeats.
bool ProgressTest::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace progress_test
