// Every hand-made level is played from its committed script and must be cleared. A failure here
// means a change to the round, the balls, the field or a map made a level play differently: look
// at the end of the trace, then either fix the change or solve the level again with
//   plinkora_levelsolve --level N --out tests/round/levels_play/scripts/level_NN.json
#include "tests/support/TestWorld.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "round/SceneGameSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 20;
constexpr std::size_t kReportLines = 12;

fs::path ScriptPath(int level) {
    return testing_support::TestSourceDir() / "round" / "levels_play" / "scripts" /
           engine::Format("level_{0:D2}.json", level);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last lines of a trace without the field dumps, which are long and rarely tell why.
std::string TraceEnd(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"event\":\"grid\"", 0) != 0) {
            lines.push_back(line);
        }
    }
    std::string text;
    for (std::size_t k = lines.size() > kReportLines ? lines.size() - kReportLines : 0; k < lines.size();
         ++k) {
        text += lines[k] + "\n";
    }
    return text;
}

class LevelsPlayScript : public testing::TestWithParam<int> {};

TEST_P(LevelsPlayScript, ClearsTheLevelWithItsOwnShots) {
    const int level = GetParam();
    const fs::path path = ScriptPath(level);
    std::string error;
    const auto script = SceneGameSim::Parse(ReadFile(path), path, error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->level, level) << path;
    EXPECT_TRUE(script->map.empty()) << "plays the shipped map";

    // A player's script: no gem balance set by hand, no paid undo or continue.
    int shots = 0;
    for (const SimAction& action : script->actions) {
        EXPECT_NE(action.kind, SimAction::Kind::Gems) << path;
        EXPECT_NE(action.kind, SimAction::Kind::Continue) << path;
        EXPECT_NE(action.kind, SimAction::Kind::UndoAfter) << path;
        shots += action.kind == SimAction::Kind::Shoot || action.kind == SimAction::Kind::ShootAngle ? 1 : 0;
    }

    testing_support::TempDir dir;
    engine::DataDir::Set(dir.path);
    engine::SettingsStore::Instance().Open(dir.path / "settings.json");
    std::ostringstream out;
    engine::LogCapture log;  // a skipped action is a warning; it is shown on failure
    ASSERT_TRUE(SceneGameSim::Run(*script, out, error)) << error;
    const std::string trace = out.str();
    const std::string end = TraceEnd(trace);
    const std::size_t last = trace.rfind("{\"event\":\"end\"");
    ASSERT_NE(last, std::string::npos) << end;
    const std::string endLine = trace.substr(last, trace.find('\n', last) - last);
    EXPECT_EQ(endLine.rfind("{\"event\":\"end\",\"result\":\"CLEAR\"", 0), 0u)
        << "level " << level << " is not cleared; the trace ends:\n"
        << end << log.Text();
    // The runner's straight-up shots after the script must not be what clears the level.
    EXPECT_NE(endLine.find("\"turns\":" + std::to_string(shots) + "}"), std::string::npos)
        << "the script has " << shots << " shots: " << endLine;
    EXPECT_FALSE(log.Contains("sim:")) << "an action of the script was skipped:\n" << log.Text();
}

INSTANTIATE_TEST_SUITE_P(HandLevels, LevelsPlayScript, testing::Range(kFirstLevel, kLastLevel + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return engine::Format("Level{0:D2}", info.param);
                         });

}  // namespace
