// The committed level statistics belong to the committed maps, and a sample of the solver's
// scripts still clears its level. When a map changes, run `plinkora_levelstats --all` (and
// `--scripts` for the sample) and commit the new CSV, plot and scripts.
#include "tests/support/TestWorld.h"
#include "tools/levelstats/LevelStats.h"
#include "tools/levelstats/Tuning.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/SettingsStore.h"
#include "round/SceneGameSim.h"
#include "tables/ConstData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kTableDir = fs::path(PLINKORA_SOURCE_ASSETS) / "Table";
constexpr int kSampleEvery = 100;
TEST(ContentLevelStats, CsvBelongsToTheCommittedMapsAndEveryLevelIsWon) {
    const auto text = engine::io::ReadFile(kTableDir / "levelstats.csv");
    ASSERT_TRUE(text) << "no assets/Table/levelstats.csv";
    std::string hash;
    const auto rows = levelstats::CsvRows(*text, &hash);
    EXPECT_EQ(hash, levelstats::ContentHash(kTableDir, ConstData::levelCount))
        << "the maps changed after the statistics were measured: run plinkora_levelstats --all";
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(ConstData::levelCount));
    int unproven = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level, static_cast<int>(i) + 1);
        EXPECT_GT(rows[i].randomRuns, 0) << "level " << rows[i].level << " was not measured";
        unproven += rows[i].solved ? 0 : 1;
    }
    // Every level has a clear on record: a level nobody can win must not ship.
    EXPECT_EQ(unproven, 0);
    // The hash sees a one-byte change.
    testing_support::TempDir dir;
    fs::create_directories(dir.path / "Output");
    engine::io::WriteFileAtomic(dir.path / "level.json", "[]");
    const std::string empty = levelstats::ContentHash(dir.path, 2);
    engine::io::WriteFileAtomic(dir.path / "Output" / "level_0002.json", "{}");
    EXPECT_NE(levelstats::ContentHash(dir.path, 2), empty);
}

TEST(LevelStatsMerge, LaterRunReplacesOnlyWhatItMeasuredAndKeepsAProof) {
    levelstats::LevelRow joined;
    joined.level = 7;
    joined.randomClears = 5;
    joined.randomRuns = 12;
    joined.randomTurns = 9.5;

    // The skilled player alone, whose clear proved the level.
    levelstats::LevelRow skilled;
    skilled.level = 7;
    skilled.skilledClears = 2;
    skilled.skilledRuns = 2;
    skilled.skilledTurns = 20.0;
    skilled.solved = 1;
    skilled.solverShots = 19;
    levelstats::MergeRow(joined, skilled);
    EXPECT_EQ(joined.randomClears, 5);
    EXPECT_EQ(joined.randomRuns, 12);
    EXPECT_DOUBLE_EQ(joined.randomTurns, 9.5);
    EXPECT_EQ(joined.skilledRuns, 2);
    EXPECT_EQ(joined.solved, 1);
    EXPECT_EQ(joined.solverShots, 19);

    // Random aim again, with no proof this time: new random figures, the proof stays.
    levelstats::LevelRow random;
    random.level = 7;
    random.randomClears = 0;
    random.randomRuns = 30;
    levelstats::MergeRow(joined, random);
    EXPECT_EQ(joined.randomClears, 0);
    EXPECT_EQ(joined.randomRuns, 30);
    EXPECT_EQ(joined.skilledClears, 2);
    EXPECT_EQ(joined.solved, 1);
    EXPECT_EQ(joined.solverShots, 19);
}

TEST(LevelStatsTune, ScalesMoveTowardsTheTargetRate) {
    // Level, hard, random clears of 30, skilled clears of 6 (0 of 0: not measured), and which
    // way its hit points should go.
    struct Case {
        int level, hard, randomClears, skilledClears, skilledRuns, direction;
    };
    const Case cases[] = {
        {5, 0, 0, 0, 0, 0},      // drawn by hand: never tuned
        {120, 0, 30, 0, 0, +1},  // everyone clears it: harder
        {121, 0, 0, 0, 0, -1},   // nobody does: easier
        {130, 1, 15, 6, 6, +1},  // a hard level half the random players clear
        {150, 1, 6, 6, 6, 0},    // near a hard level's target: about the same
        {300, 0, 30, 4, 6, -1},  // too easy at random, but the skilled player falls short
    };
    std::vector<levelstats::LevelRow> rows;
    for (const Case& c : cases) {
        levelstats::LevelRow r;
        r.level = c.level;
        r.hard = c.hard;
        r.randomClears = c.randomClears;
        r.randomRuns = 30;
        r.skilledClears = c.skilledClears;
        r.skilledRuns = c.skilledRuns;
        rows.push_back(r);
    }
    std::vector<float> scale;
    levelstats::Retune(rows, scale);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const float s = static_cast<std::size_t>(c.level) < scale.size()
                            ? scale[static_cast<std::size_t>(c.level)]
                            : 1.0f;
        if (c.direction == 0) {
            EXPECT_NEAR(s, 1.0f, c.level <= 20 ? 0.0f : 0.05f);
        } else {
            EXPECT_EQ(s > 1.0f, c.direction > 0);
            EXPECT_GE(s, 0.7f);
            EXPECT_LE(s, 1.4f);
        }
    }
    // Each hard level aims well under its neighbours; the level after it aims higher.
    EXPECT_LT(levelstats::TargetRate(500, true, false), 0.7 * levelstats::TargetRate(499, false, false));
    EXPECT_GT(levelstats::TargetRate(501, false, false), levelstats::TargetRate(502, false, false));
    EXPECT_GT(levelstats::TargetRate(45, false, true), levelstats::TargetRate(44, false, false));
}

class ContentLevelScript : public testing::TestWithParam<int> {};

TEST_P(ContentLevelScript, SolverScriptClearsTheLevel) {
    const int level = GetParam();
    const fs::path path = testing_support::TestSourceDir() / "tools" / "levels" / "scripts" /
                          engine::Format("level_{0:D4}.json", level);
    const auto text = engine::io::ReadFile(path);
    ASSERT_TRUE(text) << path;
    std::string error;
    const auto script = SceneGameSim::Parse(*text, path, error);
    ASSERT_TRUE(script) << error;
    testing_support::TempDir dir;
    engine::DataDir::Set(dir.path);
    engine::SettingsStore::Instance().Open(dir.path / "settings.json");
    std::ostringstream out;
    engine::LogCapture log;
    ASSERT_TRUE(SceneGameSim::Run(*script, out, error)) << error;
    const std::string trace = out.str();
    const std::size_t last = trace.rfind("{\"event\":\"end\"");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(trace.find("{\"event\":\"end\",\"result\":\"CLEAR\"", last), last)
        << "level " << level << ": " << trace.substr(last);
}

INSTANTIATE_TEST_SUITE_P(Sample, ContentLevelScript,
                         testing::Range(kSampleEvery, ConstData::levelCount + 1, kSampleEvery),
                         [](const testing::TestParamInfo<int>& info) {
                             return engine::Format("Level{0:D4}", info.param);
                         });

}  // namespace
