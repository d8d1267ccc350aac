/*
 * Plays endless and daily runs from inline JSON scripts and checks them through the trace text,
 * read as one JSON object per line, instead of through the game's objects. A script is parsed
 * first and then played in its own fresh data folder, so a rejected script never reaches play.
 * Comparing whole traces shows which inputs fix a run, while the table of bad scripts stops at the
 * parser.
 */
#include "ingame/EndlessRun.h"
#include "tests/app/sim/SimPlay.h"
#include "tests/support/TestWorld.h"

#include "engine/io/Json.h"
#include "round/SceneGameSim.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

std::optional<std::string> PlayEndlessText(const std::string& text, std::string& error) {
    auto script =
        SceneGameSim::Parse(text, testing_support::TestSourceDir() / "app" / "sim" / "inline.json", error);
    if (!script) {
        return std::nullopt;
    }
    return testing_support::PlayInFreshFolder(*script, error);
}

// A fanned-out run: the script's shots go left and right, then straight up until the loss.
constexpr const char* kEndlessScript =
    R"({"mode":"endless","seed":4,"maxTurns":400,"actions":[{"shootAngle":60},{"shootAngle":120},
        {"shootAngle":45},{"shootAngle":135},{"shootAngle":80}]})";

TEST(EndlessSim, ScriptedRunIsByteIdenticalAndItsScoreIsTheTurnsOfTheTrace) {
    std::string error;
    const auto first = PlayEndlessText(kEndlessScript, error);
    ASSERT_TRUE(first) << error;
    const auto second = PlayEndlessText(kEndlessScript, error);
    ASSERT_TRUE(second) << error;
    // Each play has its own folder, so a best score saved by the first cannot leak into the
    // second.
    EXPECT_EQ(*first, *second);

    int shots = 0;
    int checks = 0;
    // Overwritten by each state line, so it ends as the turn of the last one; -1 keeps a trace
    // without state lines from matching a score of 0.
    int lastTurn = -1;
    std::optional<engine::json::Value> end;
    std::istringstream in(*first);
    for (std::string line; std::getline(in, line);) {
        auto v = engine::json::Parse(line);
        ASSERT_TRUE(v) << line;
        if ((*v)["event"] == "state") {
            shots += (*v)["state"] == "SHOT" ? 1 : 0;
            checks += (*v)["state"] == "CHECK" ? 1 : 0;
            ASSERT_NE((*v)["state"], "CLEAR");  // a run is never clear
            lastTurn = (*v)["turn"].get<int>();
        } else if ((*v)["event"] == "end") {
            end = *v;
        }
    }
    ASSERT_TRUE(end);
    // A loss, not the limit of 400 turns, must end the run.
    EXPECT_EQ((*end)["result"], "DIE");
    EXPECT_EQ((*end)["mode"], "endless");
    // More shots than the five scripted angles prove that play went on after the script ran out.
    EXPECT_GT(shots, 5);
    // One turn survived per shot, each ending in a turn change and a CHECK.
    EXPECT_EQ((*end)["score"].get<int>(), shots);
    EXPECT_EQ((*end)["score"].get<int>(), lastTurn);
    EXPECT_EQ((*end)["turns"].get<int>(), shots);
    EXPECT_EQ(checks, shots);
    EXPECT_GT((*end)["bricks"].get<int>(), 0);
    EXPECT_EQ((*end)["best"], (*end)["score"]);  // a new player's first run is the best
    EXPECT_FALSE(EndlessRun::IsActive());        // the level path is back after the run
}

TEST(EndlessSim, DailyRunIsTheDatesRun) {
    std::string error;
    const auto a = PlayEndlessText(R"({"mode":"daily","date":"2026-12-25","maxTurns":6})", error);
    ASSERT_TRUE(a) << error;
    const auto b = PlayEndlessText(R"({"mode":"daily","date":"2026-12-25","maxTurns":6})", error);
    ASSERT_TRUE(b) << error;
    const auto c = PlayEndlessText(R"({"mode":"daily","date":"2026-12-26","maxTurns":6})", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(*a, *b);
    // Only the date differs between the two scripts, so it alone must change the trace.
    EXPECT_NE(*a, *c);
    // The match is on raw text, so it also fixes the key order and the lack of spaces.
    EXPECT_NE(a->find(R"("mode":"daily","date":"2026-12-25")"), std::string::npos);
}

TEST(EndlessSim, BadRunScriptsNameTheProblem) {
    // Each script is paired with a fragment of its message; February 30 is well formed but no real
    // day.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"mode":"arcade","seed":1})", "\"mode\" takes"},
        {R"({"mode":"daily"})", "needs \"date\""},
        {R"({"mode":"daily","date":"2026-02-30"})", "\"date\" takes"},
        {R"({"mode":"endless"})", "needs \"seed\""},
        {R"({"mode":"endless","seed":1,"level":3})", "not a \"level\""},
        {R"({"level":3,"seed":1,"date":"2026-12-25"})", "is for \"mode\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(SceneGameSim::Parse(text, "inline.json", error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
    }
}

}  // namespace
