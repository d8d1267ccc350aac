#include "tests/support/TestWorld.h"

#include "app/UiDriver.h"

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

struct Played {
    int code = -1;
    std::string out;
    std::vector<std::string> lines;
    bool Has(const std::string& part) const { return out.find(part) != std::string::npos; }
    // Index of the first line holding `part` at or after `from`; -1 when none.
    int Find(const std::string& part, int from = 0) const {
        for (int k = from; k < static_cast<int>(lines.size()); ++k) {
            if (lines[static_cast<std::size_t>(k)].find(part) != std::string::npos) {
                return k;
            }
        }
        return -1;
    }
};

// The real game, headless, playing `steps` from a new player.
Played Play(const std::string& steps, const std::string& extra = "") {
    testing_support::TempDir dir;
    const fs::path input = dir.path / "steps.json";
    std::ofstream(input) << steps;
    const std::string command =
        std::string(PLINKORA_BINARY) + " --headless --ui-trace --window 540x1170 --seed 3" + " --data-dir " +
        (dir.path / "data").string() + " --input " + input.string() + " " + extra + " 2>/dev/null";
    Played run;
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
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        run.lines.push_back(line);
    }
    return run;
}

// Level 1 up to a stream of balls in flight.
std::string InFlight(const std::string& before, const std::string& then) {
    return "[{\"waitFor\":\"READY\",\"max\":1200}," + before +
           "{\"drag\":[[270,700],[230,500]],\"frames\":10},{\"waitFor\":\"SHOT\",\"max\":60},{\"wait\":30}," +
           then + "]";
}

TEST(UiDriverPlay, UndoNeedsAHundredGemsAndRetrieveEndsTheTurn) {
    // 99 gems: the shop opens, the balance and the shot stay.
    const Played poor =
        Play(InFlight("{\"gems\":99},", "{\"click\":\"UIIngameBottom/undo\"},{\"waitFor\":\"UIPopupShop\"}"));
    ASSERT_EQ(poor.code, 0) << poor.out;
    const int shot = poor.Find("\"state\":\"SHOT\"");
    ASSERT_GE(shot, 0);
    EXPECT_GE(poor.Find("\"name\":\"UIPopupShop\",\"open\":true", shot), 0);
    EXPECT_LT(poor.Find("\"state\":", shot + 1), 0) << "the shot was changed";
    EXPECT_LT(poor.Find("\"event\":\"gems\"", poor.Find("\"gems\":99") + 1), 0) << "gems were taken";

    // 100 gems: 100 are taken and the shot is undone, back to READY.
    const Played rich = Play(InFlight(
        "{\"gems\":100},", "{\"click\":\"UIIngameBottom/undo\"},{\"waitFor\":\"READY\",\"max\":30}"));
    ASSERT_EQ(rich.code, 0) << rich.out;
    const int richShot = rich.Find("\"state\":\"SHOT\"");
    EXPECT_GE(rich.Find("\"gems\":0", richShot), 0);
    EXPECT_EQ(rich.Find("\"state\":", richShot + 1), rich.Find("\"state\":\"READY\"", richShot + 1));
    EXPECT_LT(rich.Find("UIPopupNotice"), 0);

    // Retrieve: the balls come home at once and the turn ends.
    const Played retrieve =
        Play(InFlight("",
                      "{\"click\":\"UIIngameBottom/retrieve\"},{\"waitFor\":\"NEXT_ROUND\",\"max\":5},"
                      "{\"waitFor\":\"READY\",\"max\":300}"));
    EXPECT_EQ(retrieve.code, 0) << retrieve.out;
}

TEST(UiDriverPlay, HudButtonsOpenTheirScreensOrANotice) {
    struct Case {
        const char* button;
        const char* popup;
        const char* close;
    } cases[] = {
        {"UIIngameTop/pause", "UIPopupPause", "UIPopupPause/continue"},
        {"UIIngameTop/ballShop", "UIPopupShop", "UIPopupShop/close"},
        {"UIIngameTop/gemShop", "UIPopupShop", "UIPopupShop/close"},
    };
    for (const Case& c : cases) {
        const Played run =
            Play(std::string("[{\"waitFor\":\"READY\",\"max\":1200},{\"click\":\"") + c.button +
                 "\"},{\"waitFor\":\"" + c.popup + "\",\"max\":60},{\"click\":\"" + c.close + "\"}]");
        EXPECT_EQ(run.code, 0) << c.button << "\n" << run.out;
        EXPECT_TRUE(run.Has(std::string("\"name\":\"") + c.popup + "\",\"open\":true")) << c.button;
    }
}

TEST(UiDriverPlay, FailuresExitWithTheirCodesAndRunsRepeat) {
    struct Case {
        const char* steps;
        int code;
    } cases[] = {
        {"[{\"waitFor\":\"READY\",\"max\":5}]", 3},
        {"[{\"waitFor\":\"READY\",\"max\":1200},{\"click\":\"UIIngameBottom/nothing\"}]", 3},
        {"[{\"click\":\"UIPopupPause/continue\"}]", 3},
        {"{\"wait\":1}", 2},
        {"[{\"jump\":1}]", 2},
        {"[{\"drag\":[[0,0]]}]", 2},
        {"not json", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.steps).code, c.code) << c.steps;
    }
    const std::string steps = InFlight("", "{\"wait\":60}");
    EXPECT_EQ(Play(steps).out, Play(steps).out);
}

TEST(UiDriverParse, StepsAndTheirDefaults) {
    std::vector<plinkora::UiDriver::Step> steps;
    std::string error;
    ASSERT_TRUE(plinkora::UiDriver::Parse(
        R"([{"wait":3},{"waitFor":"READY"},{"drag":[[1,2],[3,4]],"frames":5},{"tap":[7,8]},
            {"click":"UIPopupPause/sound"},{"key":"Escape"},{"screenshot":"a.png"},{"gems":5}])",
        steps, error))
        << error;
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[1].frames, 600);
    EXPECT_EQ(steps[2].frames, 5);
    EXPECT_FLOAT_EQ(steps[2].to.y, 4.0f);
    EXPECT_EQ(steps[4].name, "UIPopupPause/sound");
    EXPECT_FALSE(plinkora::UiDriver::Parse(R"([{"click":"pause"}])", steps, error));
    EXPECT_NE(error.find("step 1"), std::string::npos) << error;
    EXPECT_FALSE(plinkora::UiDriver::Parse(R"([{"key":"Space"}])", steps, error));
    EXPECT_FALSE(plinkora::UiDriver::Parse(R"([{"wait":-1}])", steps, error));
}

}  // namespace
