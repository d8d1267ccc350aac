/*
 * Checks the scripted simulation from both ends: what the parser accepts or refuses, and what
 * trace a parsed script produces. Script files and inline texts go through the same parser, then
 * play in a fresh data folder with the trace collected in memory. The trace is compared with a
 * stored one, with a second play of the same script, or searched for raw JSON fragments, so key
 * order and spacing matter. Data folder and settings must be set before each run, because they are
 * shared by the whole process.
 */
#include "tests/app/sim/SimPlay.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "round/SceneGameSim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path SimDir() {
    return testing_support::TestSourceDir() / "app" / "sim";
}

// Binary mode keeps line endings as stored, so the comparison sees the real bytes. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A final newline adds no empty last element: "a\nb\n" gives two lines, so back() is the last real
// record of a trace.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Plays a script of tests/app/sim/scripts in a fresh data folder; the trace, or nothing on failure.
std::optional<std::string> PlayScript(const std::string& scriptName, std::string* errorOut = nullptr) {
    const fs::path path = SimDir() / "scripts" / scriptName;
    std::string error;
    auto script = SceneGameSim::Parse(ReadFile(path), path, error);
    // ASSERT_TRUE returns without a value and cannot be used in this function, so the failure is
    // recorded here and the return follows by hand.
    EXPECT_TRUE(script) << error;
    if (!script) {
        return std::nullopt;
    }
    auto trace = testing_support::PlayInFreshFolder(*script, error);
    if (errorOut) {
        *errorOut = error;
    }
    return trace;
}

// Places the text among the script files, so a relative map path such as ../maps/die.json resolves
// as it would for a script on disk.
std::optional<SimScript> ParseText(const std::string& text, std::string& error) {
    return SceneGameSim::Parse(text, SimDir() / "scripts" / "inline.json", error);
}

// The trace of this scripted level must not change without intent. After an intended change of
// the round, the field, the balls or the physics, write the new trace with
//   PLINKORA_UPDATE_GOLDEN=1 build/tests/test_sim --gtest_filter=SimGolden.*
// and review the difference before committing it.
TEST(SimGolden, ScriptedLevelTraceIsUnchanged) {
    const auto trace = PlayScript("golden.json");
    ASSERT_TRUE(trace);
    const fs::path golden = SimDir() / "golden" / "golden.trace";
    // Being set is enough: even a value of 0 rewrites the stored trace and skips the comparison.
    if (std::getenv("PLINKORA_UPDATE_GOLDEN")) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the test is skipped.
        std::ofstream(golden, std::ios::binary) << *trace;
        GTEST_SKIP() << "golden trace written to " << golden;
    }
    const auto expected = Lines(ReadFile(golden));
    const auto actual = Lines(*trace);
    // A missing golden file reads as no lines, and without this check the loop below would compare
    // nothing.
    ASSERT_FALSE(expected.empty()) << "no golden trace at " << golden;
    // Stopping at the shorter length keeps both indexes valid, and the first mismatch ends the
    // test because later lines would mostly repeat it.
    for (std::size_t k = 0; k < std::min(expected.size(), actual.size()); ++k) {
        ASSERT_EQ(actual[k], expected[k]) << "first difference at line " << k + 1;
    }
    // Catches a trace that is only a prefix of the other, which the loop accepts.
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(SimRun, SameScriptGivesTheSameBytes) {
    const auto first = PlayScript("golden.json");
    const auto second = PlayScript("golden.json");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
}

TEST(SimRun, TraceHasStatesGridsAfterEveryCheckAndOneEnd) {
    const auto trace = PlayScript("golden.json");
    ASSERT_TRUE(trace);
    const auto lines = Lines(*trace);
    ASSERT_FALSE(lines.empty());
    int checks = 0;
    int grids = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.find("\"state\":\"CHECK\"") != std::string::npos) {
            ++checks;
            // Guards the look at the next line: a CHECK must not be the last record.
            ASSERT_LT(k + 1, lines.size());
            EXPECT_EQ(lines[k + 1].rfind("{\"event\":\"grid\",\"rows\":[[", 0), 0u)
                << "a grid follows each CHECK";
        }
        // Counts every grid line, not just those after a CHECK, so the equality below also rules
        // out stray grids.
        grids += line.rfind("{\"event\":\"grid\"", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(checks, 0);
    EXPECT_EQ(grids, checks);
    EXPECT_EQ(lines.front().rfind("{\"event\":\"state\",\"frame\":0,\"state\":\"INIT\"", 0), 0u);
    EXPECT_EQ(lines.back().rfind("{\"event\":\"end\",\"result\":", 0), 0u);
}

TEST(SimRun, ShippedLevelOnePlaysToItsEnd) {
    const auto trace = PlayScript("level1.json");
    ASSERT_TRUE(trace);
    const auto lines = Lines(*trace);
    ASSERT_FALSE(lines.empty());
    const std::string& end = lines.back();
    // Either outcome is accepted, but a run stopped by its turn limit fails.
    EXPECT_TRUE(end.find("\"result\":\"CLEAR\"") != std::string::npos ||
                end.find("\"result\":\"DIE\"") != std::string::npos)
        << end;
}

TEST(SimRun, PaidContinueRetriesAndTheRunGoesOn) {
    const auto trace = PlayScript("continue.json");
    ASSERT_TRUE(trace);
    EXPECT_NE(trace->find("\"state\":\"RETRY\""), std::string::npos);
    const auto lines = Lines(*trace);
    // One continue was paid for: the next loss is declined, or the shots run out.
    EXPECT_TRUE(lines.back().find("\"result\":\"DIE\"") != std::string::npos ||
                lines.back().find("\"result\":\"TIMEOUT\"") != std::string::npos)
        << lines.back();
}

TEST(SimRun, MaxTurnsEndsTheRunAsTimeout) {
    std::string error;
    // With no actions the simulation still has to take turns by itself, otherwise it could not
    // reach the limit of 2.
    auto script = ParseText(R"({"map":"../maps/golden.json","seed":1,"maxTurns":2,"actions":[]})", error);
    ASSERT_TRUE(script) << error;
    testing_support::TempDir dir;
    engine::DataDir::Set(dir.path);
    engine::SettingsStore::Instance().Open(dir.path / "settings.json");
    std::ostringstream out;
    ASSERT_TRUE(SceneGameSim::Run(*script, out, error)) << error;
    const auto lines = Lines(out.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("{\"event\":\"end\",\"result\":\"TIMEOUT\"", 0), 0u) << lines.back();
    // The closing brace makes the match exact, so 20 turns would not pass, and requires turns to
    // be the last key.
    EXPECT_NE(lines.back().find("\"turns\":2}"), std::string::npos) << lines.back();
}

TEST(SimScriptParse, BadScriptsNameTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each script breaks one rule, and the fragment must name the key at fault. Actions are
    // counted from 0, so the bad second entry after a good shootAngle is reported as actions[1].
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"level\":1", "not a JSON object"},
        {"{\"seed\":1}", "needs \"level\" or \"map\""},
        {"{\"level\":1}", "needs \"seed\""},
        {"{\"level\":0,\"seed\":1}", "\"level\""},
        {"{\"level\":1.5,\"seed\":1}", "\"level\""},
        {"{\"level\":1,\"seed\":-3}", "\"seed\""},
        {"{\"level\":1,\"seed\":1,\"speed\":2}", "unknown key \"speed\""},
        {"{\"level\":1,\"seed\":1,\"fixedDt\":0}", "\"fixedDt\""},
        {"{\"level\":1,\"seed\":1,\"actions\":{}}", "\"actions\""},
        {"{\"level\":1,\"seed\":1,\"actions\":[{\"shoot\":[1]}]}", "actions[0]: \"shoot\""},
        {"{\"level\":1,\"seed\":1,\"actions\":[{\"shootAngle\":45},{\"jump\":1}]}",
         "actions[1]: unknown action"},
        {"{\"level\":1,\"seed\":1,\"actions\":[{\"useItem\":\"BOMB\"}]}", "actions[0]: \"useItem\""},
        {"{\"level\":1,\"seed\":1,\"actions\":[{\"continue\":\"yes\"}]}", "actions[0]: \"continue\""},
        {"{\"level\":1,\"seed\":1,\"actions\":[{\"gems\":-5}]}", "actions[0]: \"gems\""},
        {"{\"level\":1,\"seed\":1,\"actions\":[{\"shoot\":[1,2],\"splash\":true}]}", "exactly one key"},
    };
    for (const Case& c : cases) {
        // Declared anew for each case, so a message left by the previous script cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(ParseText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find("inline.json"), std::string::npos) << "the error names the script";
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(SimScriptParse, GoodScriptKeepsEveryAction) {
    std::string error;
    auto script = ParseText(
        R"({"level":7,"seed":42,"fixedDt":0.02,"maxTurns":9,"actions":[{"shoot":[1.5,-2]},{"shootAngle":30},
           {"retrieveAfter":2},{"undoAfter":0.5},{"useItem":"REMOVE_LASTLINE"},{"splash":true},
           {"continue":"ad"},{"gems":120}]})",
        error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->level, 7);
    EXPECT_EQ(script->seed, 42u);
    EXPECT_FLOAT_EQ(script->fixedDt, 0.02f);
    EXPECT_EQ(script->maxTurns, 9);
    ASSERT_EQ(script->actions.size(), 8u);
    EXPECT_EQ(script->actions[0].kind, SimAction::Kind::Shoot);
    // The script writes -2 without a decimal point, so whole numbers must be accepted as
    // coordinates.
    EXPECT_FLOAT_EQ(script->actions[0].y, -2.0f);
    // The item's name in the script becomes a number here: REMOVE_LASTLINE is 1.
    EXPECT_EQ(script->actions[4].itemType, 1);
    EXPECT_EQ(script->actions[6].choice, SimAction::ContinueChoice::Ads);
    EXPECT_EQ(script->actions[7].gems, 120);

    auto mapScript = ParseText(R"({"map":"../maps/die.json","seed":1})", error);
    ASSERT_TRUE(mapScript) << error;
    // Paths compare element by element, so the ".." must still be there: the map path is joined to
    // the script's folder but not normalized.
    EXPECT_EQ(mapScript->map, SimDir() / "scripts" / ".." / "maps" / "die.json");
    // This script sets no maxTurns, so the default applies.
    EXPECT_EQ(mapScript->maxTurns, SimScript::kDefaultMaxTurns);
}

TEST(SimRun, BadMapOrLevelIsRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"map":"missing.json","seed":1})", "cannot be read"},
        {R"({"map":"golden.json","seed":1})", "has a size of 0 x 0"},  // the script itself is no map
        {R"({"level":5000,"seed":1})", "does not exist"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto script = ParseText(c.text, error);
        // These scripts are well formed, so parsing must succeed; the map or level is looked up
        // only when the run starts.
        ASSERT_TRUE(script) << error;
        testing_support::TempDir dir;
        engine::DataDir::Set(dir.path);
        engine::SettingsStore::Instance().Open(dir.path / "settings.json");
        std::ostringstream out;
        engine::LogCapture quiet;
        EXPECT_FALSE(SceneGameSim::Run(*script, out, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A refused run leaves no partial trace, not even its first state line.
        EXPECT_TRUE(out.str().empty());
    }
}

}  // namespace
