#include "tests/app/DriverRun.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

using EndlessPlayed = testing_support::DriverRun;

// Offset of `part` in the whole output at or after `from`; -1 when none.
int OutFind(const EndlessPlayed& run, const std::string& part, std::size_t from = 0) {
    const std::size_t at = run.out.find(part, from);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

EndlessPlayed PlayInFolder(const fs::path& data, const std::string& steps) {
    return testing_support::RunDriverIn(data, steps);
}

// Shots straight up (the aim at rest) until the run is lost: the run of --seed 3 ends at this shot.
constexpr int kShotsToLoss = 10;

// Shots straight up, each when the round waits for it.
std::string ShotsUntilTheLoss(int shots) {
    std::string steps;
    for (int i = 0; i < shots; ++i) {
        steps += R"({"waitFor":"READY","max":3000},{"key":"Space"},)";
    }
    return steps;
}

TEST(EndlessDriver, TitlePicksEndlessAndTheRunEndsOnItsResult) {
    testing_support::TempDir dir;
    const fs::path data = dir.path / "data";
    // A first start goes straight into level 1; the title offers the modes from the next start.
    const EndlessPlayed first = PlayInFolder(data, R"([{"waitFor":"READY","max":1200}])");
    ASSERT_EQ(first.code, 0) << first.out;

    const std::string steps =
        R"([{"waitFor":"SceneTitle","max":600},{"wait":20},{"click":"SceneTitle/endless"},)"
        R"({"waitFor":"SceneGame","max":600},)" +
        ShotsUntilTheLoss(kShotsToLoss) +
        R"({"waitFor":"UIPopupContinue","max":3000},{"click":"UIPopupContinue/close"},)"
        R"({"waitFor":"UIPopupResult","max":600},{"click":"UIPopupResult/retry"},)"
        R"({"waitFor":"READY","max":1200}])";
    const EndlessPlayed run = PlayInFolder(data, steps);
    ASSERT_EQ(run.code, 0) << run.out;
    const int result = OutFind(run, R"("name":"UIPopupResult","open":true)");
    ASSERT_GE(result, 0) << run.out;
    // The result names the mode and the turns survived, and the retry starts a fresh run.
    const std::size_t lineEnd = run.out.find('\n', static_cast<std::size_t>(result));
    const std::string resultLine =
        run.out.substr(static_cast<std::size_t>(result), lineEnd - static_cast<std::size_t>(result));
    EXPECT_NE(resultLine.find("Endless"), std::string::npos) << resultLine;
    EXPECT_NE(resultLine.find("Turn " + std::to_string(kShotsToLoss)), std::string::npos) << resultLine;
    EXPECT_NE(resultLine.find("Best " + std::to_string(kShotsToLoss)), std::string::npos) << resultLine;
    EXPECT_GE(OutFind(run, R"("name":"UIPopupResult","open":false)", static_cast<std::size_t>(result)), 0);
    EXPECT_FALSE(run.Has(R"("state":"CLEAR")"));
}

}  // namespace

namespace {

TEST(EndlessDriver, TheContinueAdGivesTheRunItsOneContinue) {
    testing_support::TempDir dir;
    const fs::path data = dir.path / "data";
    ASSERT_EQ(PlayInFolder(data, R"([{"waitFor":"READY","max":1200}])").code, 0);
    // The rewarded ad completes at once headless: the continue popup closes and the run retries.
    const std::string steps =
        R"([{"waitFor":"SceneTitle","max":600},{"wait":20},{"click":"SceneTitle/endless"},)"
        R"({"waitFor":"SceneGame","max":600},)" +
        ShotsUntilTheLoss(kShotsToLoss) +
        R"({"waitFor":"UIPopupContinue","max":3000},{"wait":40},{"click":"UIPopupContinue/ad"},)"
        R"({"waitFor":"RETRY","max":600},{"waitFor":"READY","max":3000}])";
    const EndlessPlayed run = PlayInFolder(data, steps);
    ASSERT_EQ(run.code, 0) << run.out;
    const int closed = OutFind(run, R"("name":"UIPopupContinue","open":false)");
    ASSERT_GE(closed, 0) << run.out;
    EXPECT_GE(OutFind(run, R"("state":"RETRY")", static_cast<std::size_t>(closed)), 0);
    EXPECT_FALSE(run.Has(R"("name":"UIPopupResult","open":true)"));
}

}  // namespace
