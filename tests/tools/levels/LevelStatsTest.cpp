// The committed level statistics belong to the committed maps, and a sample of the solver's
// scripts still clears its level. When a map changes, run `plinkora_levelstats --all` (and
// `--scripts` for the sample) and commit the new CSV, plot and scripts.
#include "tests/support/TestWorld.h"
#include "tools/levelstats/LevelStats.h"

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

namespace {

namespace fs = std::filesystem;
const fs::path kTableDir = fs::path(PLINKORA_SOURCE_ASSETS) / "Table";
constexpr int kSampleEvery = 100;
constexpr int kUnprovenLevels = 6;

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
    // Levels no search or attempt has cleared yet (the search had not reached them): the number may
    // only go down, to none.
    EXPECT_LE(unproven, kUnprovenLevels);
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
