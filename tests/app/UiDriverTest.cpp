/*
 * Tests the scripted UI driver from both ends: the parser is called directly, while the play tests
 * run the game with a JSON list of steps and judge it by its exit code and the lines it prints.
 * Find gives the index of a matching line, negative for none, so starting a search after an
 * earlier hit checks the order of events. The key tests also reduce a trace to one Outcome per
 * attempt and compare these with what the sim command reports for the recording of the same play.
 */
#include "tests/app/DriverRun.h"
#include "tests/support/TestWorld.h"

#include "app/UiDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Played = testing_support::DriverRun;

// The real game, headless, playing `steps` from a new player.
Played Play(const std::string& steps, const std::string& extra = "") {
    return testing_support::RunDriver(steps, extra);
}

// Level 1 up to a stream of balls in flight.
std::string InFlight(const std::string& before, const std::string& then) {
    // The text in before must be empty or end with a comma, and then must be a step without one,
    // because the closing bracket follows it. The 30 frames after SHOT let the balls get under way
    // before the steps under test run.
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
    // The search starts one line past the shot, so its own state line does not match. Another
    // state line would mean the turn was undone or ended.
    EXPECT_LT(poor.Find("\"state\":", shot + 1), 0) << "the shot was changed";
    // Starts after the line that reports the 99 gems, so the grant itself is not taken for a
    // payment.
    EXPECT_LT(poor.Find("\"event\":\"gems\"", poor.Find("\"gems\":99") + 1), 0) << "gems were taken";

    // 100 gems: 100 are taken and the shot is undone, back to READY.
    const Played rich = Play(InFlight(
        "{\"gems\":100},", "{\"click\":\"UIIngameBottom/undo\"},{\"waitFor\":\"READY\",\"max\":30}"));
    ASSERT_EQ(rich.code, 0) << rich.out;
    const int richShot = rich.Find("\"state\":\"SHOT\"");
    EXPECT_GE(rich.Find("\"gems\":0", richShot), 0);
    // Both searches must hit the same line: the first state after the shot is READY, with no other
    // state between.
    EXPECT_EQ(rich.Find("\"state\":", richShot + 1), rich.Find("\"state\":\"READY\"", richShot + 1));
    EXPECT_LT(rich.Find("UIPopupNotice"), 0);

    // Retrieve: the balls come home at once and the turn ends.
    const Played retrieve =
        Play(InFlight("",
                      "{\"click\":\"UIIngameBottom/retrieve\"},{\"waitFor\":\"NEXT_ROUND\",\"max\":5},"
                      "{\"waitFor\":\"READY\",\"max\":300}"));
    // The limits in the script do the checking: NEXT_ROUND must come within 5 frames of the click
    // and READY within 300 more, or the run ends with a nonzero code.
    EXPECT_EQ(retrieve.code, 0) << retrieve.out;
}

// Each case waits for the game, clicks a HUD button, waits up to 60 frames for the popup and
// clicks its way out. The ball and gem buttons lead to the same shop popup.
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
        // Code 0 covers the whole path, including the closing click, which fails the run if its
        // button cannot be clicked.
        EXPECT_EQ(run.code, 0) << c.button << "\n" << run.out;
        EXPECT_TRUE(run.Has(std::string("\"name\":\"") + c.popup + "\",\"open\":true")) << c.button;
    }
}

// Code 3 is for a well-formed script that fails while it runs: a wait of 5 frames that is too
// short, a button that does not exist, a popup that is not open. Code 2 is for a script that is
// refused: no list at the top, an unknown step, a drag with one point, or text that is not JSON.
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
    // Two runs of one script must print the same text to the byte, so the output may hold nothing
    // that varies between runs, such as a clock time.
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
    // A waitFor without max waits up to 600 frames.
    EXPECT_EQ(steps[1].frames, 600);
    EXPECT_EQ(steps[2].frames, 5);
    // The drag runs from its first point to its last, so [[1,2],[3,4]] puts 4 in to.y.
    EXPECT_FLOAT_EQ(steps[2].to.y, 4.0f);
    EXPECT_EQ(steps[4].name, "UIPopupPause/sound");
    // A click needs the view and the button joined by a slash; a bare button name is refused.
    EXPECT_FALSE(plinkora::UiDriver::Parse(R"([{"click":"pause"}])", steps, error));
    // Steps are counted from 1 in the message, so the first element of the list is step 1.
    EXPECT_NE(error.find("step 1"), std::string::npos) << error;
    // An unknown key name is refused when the script is parsed, and so are the negative frame
    // counts below.
    EXPECT_FALSE(plinkora::UiDriver::Parse(R"([{"key":"Hyper"}])", steps, error));
    EXPECT_FALSE(plinkora::UiDriver::Parse(R"([{"key":"Left","frames":-1}])", steps, error));
    EXPECT_FALSE(plinkora::UiDriver::Parse(R"([{"wait":-1}])", steps, error));
    // A key is held a frame unless told; Escape, the back key, is let go in its own frame.
    ASSERT_TRUE(plinkora::UiDriver::Parse(R"([{"key":"Left"},{"key":"Escape"},{"key":"1","frames":9},
        {"keyDown":"Shift"},{"keyUp":"Shift"}])",
                                          steps, error))
        << error;
    EXPECT_EQ(steps[0].frames, 1);
    EXPECT_EQ(steps[1].frames, 0);
    EXPECT_EQ(steps[2].frames, 9);
    // Pressing without releasing is a kind of its own, which lets a key such as Shift stay down
    // across the steps up to its keyUp.
    EXPECT_EQ(steps[3].kind, plinkora::UiDriver::Kind::KeyDown);
}

}  // namespace

namespace {

// Each copy ends with a comma, the last one too, so another step must follow directly. Zero times
// gives an empty string.
std::string Repeat(const std::string& step, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) {
        out += step + ",";
    }
    return out;
}

// Level 1 with the keyboard alone: 76 taps right (90 to 14 degrees), three shots.
std::string KeyboardLevelOne() {
    // Has no brackets and no comma at the end, so a caller can join further steps to it. One tap
    // turns the aim by one degree, 90 - 76 = 14, and the later shots reuse that aim. Space and
    // Enter both shoot; the third shot waits for CLEAR instead of READY.
    return "{\"waitFor\":\"READY\",\"max\":1200}," + Repeat("{\"key\":\"Right\"}", 76) +
           "{\"key\":\"Space\"},{\"waitFor\":\"READY\",\"max\":3000},{\"key\":\"Enter\"},"
           "{\"waitFor\":\"READY\",\"max\":3000},{\"key\":\"Space\"},{\"waitFor\":\"CLEAR\",\"max\":3000}";
}

// How one attempt at a level ended. A score or stars of -1 means the line did not carry the field,
// which keeps it apart from a real 0.
struct Outcome {
    std::string result;
    int score = -1;
    int stars = -1;
    int turns = 0;
};

// Attempt ends in a UI trace, with the shots each took.
std::vector<Outcome> UiOutcomes(const Played& run) {
    std::vector<Outcome> out;
    int shots = 0;
    for (const std::string& line : run.lines) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        // Parsing is told not to throw, so a line that is not JSON comes back discarded and is
        // passed over.
        if (j.is_discarded() || j.value("event", "") != "state") {
            continue;
        }
        const std::string state = j.value("state", "");
        if (state == "SHOT") {
            ++shots;
        } else if (state == "CLEAR" || state == "DIE") {
            out.push_back({state, j.value("score", -1), j.value("stars", -1), shots});
            // The count starts again for the next attempt: SHOT, SHOT, SHOT, CLEAR gives 3 turns,
            // and a single SHOT before the next CLEAR gives 1.
            shots = 0;
        }
    }
    return out;
}

// Replays a recording through the game's sim command and collects one Outcome per "end" line. If
// the command cannot be started the list stays empty, which the caller's size check reports.
std::vector<Outcome> SimOutcomes(const fs::path& script) {
    std::vector<Outcome> out;
    const std::string command =
        std::string(PLINKORA_BINARY) + " sim --script " + script.string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    // fgets hands over at most 65535 characters at a time, so a line has to fit in the buffer to
    // be parsed whole.
    std::array<char, 65536> buffer{};
    while (pipe && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        const auto j = nlohmann::json::parse(buffer.data(), nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == "end") {
            out.push_back(
                {j.value("result", ""), j.value("score", -1), j.value("stars", -1), j.value("turns", 0)});
        }
    }
    if (pipe) {
        pclose(pipe);
    }
    return out;
}

TEST(UiDriverKeys, KeyboardClearsLevelOneAndARecordedPlayReplaysToTheSameEnd) {
    testing_support::TempDir dir;
    const fs::path record = dir.path / "record.jsonl";
    // Level 2 mixes keys (fine steps with Shift, held keys) and a pointer drag.
    // The result's "next" and the ready popup's "play" lead from level 1 to level 2.
    const std::string levelTwo =
        "{\"waitFor\":\"UIPopupResult\",\"max\":600},{\"click\":\"UIPopupResult/next\"},"
        "{\"waitFor\":\"UIPopupReady\",\"max\":600},{\"click\":\"UIPopupReady/play\"},"
        "{\"waitFor\":\"READY\",\"max\":1200}," +
        Repeat("{\"key\":\"Left\"}", 64) +
        "{\"keyDown\":\"Shift\"},{\"key\":\"Left\"},{\"key\":\"Right\"},{\"keyUp\":\"Shift\"},"
        "{\"key\":\"Left\",\"frames\":20},{\"key\":\"Right\",\"frames\":20},"
        "{\"key\":\"Enter\"},{\"waitFor\":\"READY\",\"max\":3000},"
        "{\"drag\":[[270,700],[520,850]],\"frames\":10},{\"waitFor\":\"READY\",\"max\":3000}," +
        Repeat("{\"key\":\"Left\"}", 30) + "{\"key\":\"Space\"},{\"waitFor\":\"CLEAR\",\"max\":3000}";
    // The play writes its recording while it runs; the same file is the sim's script further down.
    const Played run = Play("[" + KeyboardLevelOne() + "," + levelTwo + "]", "--record " + record.string());
    ASSERT_EQ(run.code, 0) << run.out;
    const std::vector<Outcome> ui = UiOutcomes(run);
    ASSERT_GE(ui.size(), 2u) << run.out;
    EXPECT_EQ(ui[0].result, "CLEAR") << "level 1 by keys alone";

    const std::vector<Outcome> sim = SimOutcomes(record);
    ASSERT_GE(sim.size(), 2u);
    // Only the two attempts that the script plays on purpose are compared, as the size checks
    // allow either list to be longer.
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(sim[k].result, ui[k].result) << "attempt " << k + 1;
        EXPECT_EQ(sim[k].score, ui[k].score) << "attempt " << k + 1;
        EXPECT_EQ(sim[k].stars, ui[k].stars) << "attempt " << k + 1;
        // The two numbers have separate sources: the UI side counts SHOT states, the sim reports
        // its own turns.
        EXPECT_EQ(sim[k].turns, ui[k].turns) << "attempt " << k + 1;
    }
    std::ifstream in(record);
    std::string first;
    std::getline(in, first);
    EXPECT_NE(first.find("\"level\":1"), std::string::npos) << first;
    // The recorded angle ties the key presses to the shot: 76 taps from 90 must arrive as exactly
    // 14.
    EXPECT_NE(first.find("{\"shootAngle\":14}"), std::string::npos) << first;
}

TEST(UiDriverKeys, PausePopupOpensMovesItsFocusAndClosesWithKeys) {
    // Ten key presses move the focus and ten names are expected: Tab and Tab reach sound and
    // vibration, Down background, Left level, Shift+Tab goes back to vibration, and five times
    // Down leads through background, language, review and guide to continue. The final Enter then
    // presses continue.
    const Played run = Play(
        "[{\"waitFor\":\"READY\",\"max\":1200},{\"key\":\"Escape\"},{\"waitFor\":\"UIPopupPause\"},"
        "{\"key\":\"Tab\"},{\"key\":\"Tab\"},{\"key\":\"Down\"},{\"key\":\"Left\"},{\"keyDown\":\"Shift\"},"
        "{\"key\":\"Tab\"},{\"keyUp\":\"Shift\"}," +
        Repeat("{\"key\":\"Down\"}", 5) + "{\"key\":\"Enter\"},{\"wait\":30}]");
    ASSERT_EQ(run.code, 0) << run.out;
    // Reading order, then the nearest tile that way, then back with Shift+Tab, then down to the end.
    const char* expected[] = {"sound",      "vibration", "background", "level", "vibration",
                              "background", "language",  "review",     "guide", "continue"};
    int at = run.Find("\"name\":\"UIPopupPause\",\"open\":true");
    ASSERT_GE(at, 0);
    for (const char* name : expected) {
        // Takes the very next focus line after the previous one, so an extra or missing move fails
        // the test as well as a wrong name.
        const int next = run.Find(std::string("{\"event\":\"focus\",\"frame\":"), at + 1);
        ASSERT_GE(next, 0) << name;
        EXPECT_NE(run.lines[static_cast<std::size_t>(next)].find(std::string("\"name\":\"") + name + "\""),
                  std::string::npos)
            << run.lines[static_cast<std::size_t>(next)];
        at = next;
    }
    const int closed = run.Find("\"name\":\"UIPopupPause\",\"open\":false", at);
    EXPECT_GE(closed, 0) << "Enter on continue closes the popup\n" << run.out;
    // Closing the popup has to report the focus once more, after the line for continue.
    EXPECT_GE(run.Find("{\"event\":\"focus\",\"frame\":", at + 1), 0);
    // Enter is also a shooting key, and the 30 frames waited at the end give a press that reached
    // the game time to show up as a SHOT.
    EXPECT_LT(run.Find("\"state\":\"SHOT\""), 0) << "the Enter that closed the popup shot nothing";
}

}  // namespace
