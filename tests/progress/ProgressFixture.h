#pragma once

#include "data/DataLoad.h"
#include "ingame/AnalyticsSink.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "progress/Controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace progress_test {

// Local wall-clock moment; the date of the test fixture's "today" is 2024-05-01.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
            std::int64_t fractionTicks = 0);

// Counts the fires of one event while it lives.
class FireCount {
public:
    explicit FireCount(engine::Event& event);
    ~FireCount();
    FireCount(const FireCount&) = delete;
    FireCount& operator=(const FireCount&) = delete;
    int count() const { return *m_count; }

private:
    engine::Event& m_event;
    engine::Event::Token m_token;
    std::shared_ptr<int> m_count = std::make_shared<int>(0);
};

// A small fixed set of tables, a fresh save in a temporary player folder, the runtime records
// built on them, the clock standing at 2024-05-01 12:00 and every outside call recorded in
// `calls` ("achievement:<id>", "leaderboard:<score>:<id>", "sfx:<0|1>", "bgm:<0|1>",
// "language:<n>", "font:<0|1>", "levelComplete:<n>", "getItem:<type>:<n>", "useItem:<type>:<n>",
// "useGem:<key>").
//
// Tables: levels 1..50; items ADD_BALL (openLevel 10, 3 owned, 60 gems) and REMOVE_LASTLINE
// (openLevel 12, 0 owned, 80 gems, infinite guide); start items LASER (0), ROCKET (5), SPLASH
// (15); balls 0..3; backgrounds openLevel 0, 10, 30, 40; pass steps at levels 3, 6, 9; play-time
// steps 10 and 20 minutes (5 and 10 gems); daily bonus of 7 steps (even: GEM 10 x (i + 1), odd:
// start item ROCKET x 1); daily free steps 5, 5, 10; achievements at levels 1, 10, 20; two
// promoted games.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The runtime records built again from the tables and the save in memory, as at a new start.
    void Build();

    static SaveUserData& UserSave() { return *Data::User::userData.saveData; }
    static SaveLevel& LevelSave(int level) { return *Data::Level::GetLevelData(level)->saveData; }
    // Marks levels 1..level complete and the one after open, as if they had been played.
    static void CompleteUpTo(int level);
    bool Called(const std::string& call) const;

    testing_support::TempDir m_dir;
    engine::LogCapture m_log;
    engine::Rng m_rng{7};
    std::vector<std::string> calls;

private:
    // The progression's analytics events, noted in `calls`.
    struct RecordedAnalytics : AnalyticsSink {
        explicit RecordedAnalytics(std::vector<std::string>& calls) : m_calls(calls) {}
        void LevelComplete(int level) override {
            m_calls.push_back(engine::Format("levelComplete:{0}", level));
        }
        void GetItem(ITEM_TYPE type, int n) override {
            m_calls.push_back(engine::Format("getItem:{0}:{1}", type, n));
        }
        void UseItem(ITEM_TYPE type, int n) override {
            m_calls.push_back(engine::Format("useItem:{0}:{1}", type, n));
        }
        void UseGem(const std::string& key) override { m_calls.push_back("useGem:" + key); }
        std::vector<std::string>& m_calls;
    };

protected:
    RecordedAnalytics m_analytics{calls};
};

}  // namespace progress_test
