#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct EndlessPlayed {
    int code = -1;
    std::string out;
    int Find(const std::string& part, std::size_t from = 0) const {
        const std::size_t at = out.find(part, from);
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
};

// The real game, headless, playing `steps` in the player folder `data`.
EndlessPlayed PlayInFolder(const fs::path& data, const std::string& steps, const std::string& extra = "") {
    const fs::path input = data.parent_path() / "steps.json";
    std::ofstream(input) << steps;
    const std::string command = std::string(PLINKORA_BINARY) +
                                " --headless --ui-trace --window 540x1170 --seed 3 --data-dir " +
                                data.string() + " --input " + input.string() + " " + extra + " 2>&1";
    EndlessPlayed run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.out += buffer.data();
    }
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
    const int result = run.Find(R"("name":"UIPopupResult","open":true)");
    ASSERT_GE(result, 0) << run.out;
    // The result names the mode and the turns survived, and the retry starts a fresh run.
    const std::size_t lineEnd = run.out.find('\n', static_cast<std::size_t>(result));
    const std::string resultLine =
        run.out.substr(static_cast<std::size_t>(result), lineEnd - static_cast<std::size_t>(result));
    EXPECT_NE(resultLine.find("Endless"), std::string::npos) << resultLine;
    EXPECT_NE(resultLine.find("Turn " + std::to_string(kShotsToLoss)), std::string::npos) << resultLine;
    EXPECT_NE(resultLine.find("Best " + std::to_string(kShotsToLoss)), std::string::npos) << resultLine;
    EXPECT_GE(run.Find(R"("name":"UIPopupResult","open":false)", static_cast<std::size_t>(result)), 0);
    EXPECT_EQ(run.Find(R"("state":"CLEAR")"), -1);
}

}  // namespace
