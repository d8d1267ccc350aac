#include "tests/progress/ProgressFixture.h"

#include "progress/ControllerEndless.h"
#include "save/Save.h"

namespace progress_test {
namespace {

class EndlessRecords : public ProgressTest {};

TEST_F(EndlessRecords, BestKeepsTheLongestRunWithBricksAsTiebreak) {
    using C = Controller::Endless;
    struct Case {
        int score;
        int bricks;
        int best;
        int bestBricks;
        bool isNewBest;
    };
    const Case cases[] = {
        {10, 50, 10, 50, true},  {8, 90, 10, 50, false},  // fewer turns lose whatever they broke
        {10, 40, 10, 50, false}, {10, 60, 10, 60, true},  // equal turns: more bricks wins
        {12, 0, 12, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score * 1000 + c.bricks);
        const auto result = C::RecordRun(RUN_MODE::ENDLESS, std::nullopt, true, c.score, c.bricks);
        EXPECT_EQ(result.best, c.best);
        EXPECT_EQ(result.isNewBest, c.isNewBest);
        EXPECT_EQ(Save::Endless::GetSaveEndless(static_cast<int>(RUN_MODE::ENDLESS))->bestBricks,
                  c.bestBricks);
    }
    // The daily's best is its own.
    EXPECT_EQ(Save::Endless::GetSaveEndless(static_cast<int>(RUN_MODE::DAILY))->bestScore, 0);
}

TEST_F(EndlessRecords, OneCountedDailyAttemptPerDayAndPracticeStoresNothing) {
    using C = Controller::Endless;
    const RunDate today = C::Today();
    EXPECT_EQ(today, (RunDate{2024, 5, 1}));
    EXPECT_TRUE(C::IsDailyOpen(today));
    EXPECT_TRUE(C::BeginDaily(today));
    EXPECT_FALSE(C::IsDailyOpen(today));  // spent at the start: leaving a bad run gives no new one
    EXPECT_EQ(C::RecordRun(RUN_MODE::DAILY, today, C::IsCounting(), 30, 100).best, 30);

    EXPECT_FALSE(C::BeginDaily(today));
    const auto practice = C::RecordRun(RUN_MODE::DAILY, today, C::IsCounting(), 80, 300);
    EXPECT_FALSE(practice.counted);
    EXPECT_EQ(practice.best, 30);
    EXPECT_EQ(Save::Endless::GetSaveDailyRun(today.Key())->score, 30);

    // A clock set back an hour is still the same day; the next morning is a new one.
    Clock::Set(At(2024, 5, 1, 11));
    EXPECT_EQ(C::Today(), today);
    Clock::Set(At(2024, 5, 2, 12));
    EXPECT_EQ(C::Today(), (RunDate{2024, 5, 2}));
    EXPECT_TRUE(C::IsDailyOpen(C::Today()));
}

TEST_F(EndlessRecords, DaysBestIsKeptThirtyDays) {
    using C = Controller::Endless;
    const RunDate first{2024, 5, 1};
    C::BeginDaily(first);
    C::RecordRun(RUN_MODE::DAILY, first, true, 20, 5);
    const RunDate day29{2024, 5, 30};
    C::BeginDaily(day29);
    C::RecordRun(RUN_MODE::DAILY, day29, true, 21, 5);
    ASSERT_EQ(Save::Endless::saveDailyRuns.size(), 2u);  // 29 days later the first day is still kept
    const RunDate day30{2024, 5, 31};
    C::BeginDaily(day30);
    C::RecordRun(RUN_MODE::DAILY, day30, true, 22, 5);
    ASSERT_EQ(Save::Endless::saveDailyRuns.size(), 2u);
    EXPECT_EQ(Save::Endless::saveDailyRuns.front()->date, day29.Key());
}

}  // namespace
}  // namespace progress_test
