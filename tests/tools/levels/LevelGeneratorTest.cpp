/*
 * Runs the level generator and holds its output against the committed asset files, so a generator
 * change without regenerated assets fails here. GenerateLevel builds a map from a level number and
 * GeneratorOptions, and MapToText turns it into the text that is compared with the file. The other
 * tests vary the seed, the curve or the hit point scale one at a time against default options.
 * They also feed the curve, tuning and picture readers both good input and input they must refuse.
 */
#include "tools/levelgen/HandLevels.h"
#include "tools/levelgen/LevelGenerator.h"

#include "engine/io/FileIO.h"
#include "field/MapValidator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kShippedAssets = PLINKORA_SOURCE_ASSETS;

std::string Committed(const std::string& file) {
    // A file that cannot be read becomes a visible marker, so the comparison fails with a readable
    // difference.
    return engine::io::ReadFile(kShippedAssets / file).value_or("(missing)");
}

}  // namespace

TEST(ContentLevelsGenerator, CommittedMapsAreAFreshRun) {
    const levelgen::GeneratorOptions options = levelgen::GeneratorOptions::Shipped();
    for (int level : {1, 9, 20, 21, 33, 45, 47, 100, 555, 999, 1000}) {
        SCOPED_TRACE(level);
        const std::string text = levelgen::MapToText(levelgen::GenerateLevel(level, options));
        EXPECT_EQ(text, Committed(MapValidator::MapFileName(level)));
        // A second run in the same process must give the same text, which catches state carried
        // over from one call to the next.
        EXPECT_EQ(text, levelgen::MapToText(levelgen::GenerateLevel(level, options)));
    }
    EXPECT_EQ(levelgen::LevelTableText(1000), Committed("Table/level.json"));
}

TEST(ContentLevelsGenerator, SeedAndCurveChangeGeneratedLevelsOnly) {
    const levelgen::GeneratorOptions base;
    levelgen::GeneratorOptions otherSeed;
    otherSeed.seed = base.seed + 1;
    levelgen::GeneratorOptions harder;
    for (levelgen::CurvePoint& point : harder.curve.points) {
        point.hpFactor *= 2.0f;
    }
    for (int level : {5, 20}) {  // drawn by hand
        EXPECT_EQ(levelgen::MapToText(levelgen::GenerateLevel(level, base)),
                  levelgen::MapToText(levelgen::GenerateLevel(level, otherSeed)));
    }
    int moreHp = 0;
    for (int level : {21, 250, 800}) {
        EXPECT_NE(levelgen::MapToText(levelgen::GenerateLevel(level, base)),
                  levelgen::MapToText(levelgen::GenerateLevel(level, otherSeed)));
        long long a = 0;
        long long b = 0;
        for (const TableGameBrick& brick : levelgen::GenerateLevel(level, base).br) {
            a += brick.hp;
        }
        for (const TableGameBrick& brick : levelgen::GenerateLevel(level, harder).br) {
            b += brick.hp;
        }
        // Doubling hpFactor need not double the sum exactly, so the check asks for more than one
        // and a half times: with a = 1000, b must exceed 1500.
        moreHp += b > a * 3 / 2 ? 1 : 0;
    }
    EXPECT_EQ(moreHp, 3);

    // Maps made with another seed keep the rules too.
    MapValidator validator(kShippedAssets);
    validator.CheckBrickTables();
    // Steps of 7 from 21 to 994 take in 140 generated levels. Problems collect in the validator
    // and are reported together after the loop.
    for (int level = 21; level <= 1000; level += 7) {
        validator.CheckMapText(MapValidator::MapFileName(level), level,
                               levelgen::MapToText(levelgen::GenerateLevel(level, otherSeed)));
    }
    for (const MapProblem& problem : validator.Problems()) {
        ADD_FAILURE() << problem.ToString();
    }
}

TEST(ContentLevelsGenerator, CurveReadsFromJsonAndInterpolates) {
    auto curve = levelgen::CurveFromText(
        R"({"points":[{"level":100,"hpFactor":0.5,"rows":30,"density":0.5},{"level":1,"hpFactor":0.1,"rows":10,"density":0.3}],"hardFactor":2})");
    ASSERT_TRUE(curve.has_value());
    EXPECT_EQ(curve->points.front().level, 1);  // sorted
    EXPECT_FLOAT_EQ(curve->hardFactor, 2.0f);
    // A key left out of the JSON keeps its default value.
    EXPECT_FLOAT_EQ(curve->breatherFactor, levelgen::DifficultyCurve{}.breatherFactor);
    const levelgen::CurvePoint mid = curve->At(50);
    // Level 50 lies 49 of the 99 levels between the points at 1 and 100, so hpFactor is 0.1 + 0.4
    // * 49 / 99, about 0.298.
    EXPECT_NEAR(mid.hpFactor, 0.1f + 0.4f * 49.0f / 99.0f, 1e-5f);
    // Past the last point the curve holds that point's values.
    EXPECT_EQ(curve->At(5000).rows, 30);
    EXPECT_FALSE(levelgen::CurveFromText(R"({"points":[]})").has_value());
    EXPECT_FALSE(levelgen::CurveFromText("not json").has_value());
}

TEST(ContentLevelsGenerator, PicturesRefuseWhatTheyCannotDraw) {
    struct Case {
        levelgen::MapPicture picture;
        const char* error;
    };
    // Columns and rows in the messages count from 0. In the third case the brick covers only (0,
    // 1), which leaves the '&' at (1, 1) without an owner; in the fourth it starts one column too
    // far right and reaches the '.' at (2, 1).
    const Case cases[] = {
        {{1, 1.0f, 0.0f, {"...", "....", "..."}, {}}, "row 1 has 4 columns, not 3"},
        {{1, 1.0f, 0.0f, {"...", ".?.", "..."}, {}}, "unknown character '?' in row 1"},
        {{1, 1.0f, 0.0f, {"...", "&&.", "..."}, {{0, 1, 1, 1}}},
         "a cell drawn '&' belongs to no large brick"},
        {{1, 1.0f, 0.0f, {"...", "&&.", "..."}, {{1, 1, 2, 1}}},
         "large brick at (1, 1) covers (2, 1), which is not drawn '&'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(levelgen::MapFromPicture(c.picture, &error).has_value());
        EXPECT_EQ(error, c.error);
    }
    // A good picture: rows from the top, hit points growing upwards, a large brick once.
    std::string error;
    // Four rows put the top one at y = 3 and "#.1" at y = 1. Hit points start at 2 on the lowest
    // brick row and grow by 1 a row: 2 at y = 1, 3 at y = 2 and 4 at y = 3. The large brick takes
    // 3 * 4 cells * 0.75 = 9.
    auto map =
        levelgen::MapFromPicture({3, 2.0f, 1.0f, {"&&L", "&&.", "#.1", "..."}, {{0, 2, 2, 2}}}, &error);
    ASSERT_TRUE(map.has_value()) << error;
    EXPECT_EQ(map->h, 4);
    EXPECT_EQ(map->w, 3);
    ASSERT_EQ(map->br.size(), 3u);
    EXPECT_EQ(map->br[0].y, 1);  // the square, lowest row first
    EXPECT_EQ(map->br[0].hp, 2);
    EXPECT_EQ(map->br[1].w, 2);  // the large brick: three quarters of four cells at row 2
    EXPECT_EQ(map->br[1].hp, 9);
    EXPECT_EQ(map->br[2].t, 1);  // the triangle at the top right
    EXPECT_EQ(map->br[2].hp, 4);
    ASSERT_EQ(map->bu.size(), 1u);
    EXPECT_EQ(map->bu[0].buff, 0);
}

TEST(ContentLevelsGenerator, TuningScalesOneLevelsHitPointsAndKeepsItsLayout) {
    const auto tuning = levelgen::TuningFromText("# comment\nlevel,scale\n250,2.0\n31,0.8500\n");
    ASSERT_TRUE(tuning.has_value());
    EXPECT_EQ(levelgen::TuningFromText(levelgen::TuningText(*tuning)), tuning);
    // Refused in turn: a scale that is no number, levels below 1 and above 1000, a zero scale,
    // trailing characters, a missing scale and a missing level.
    for (const char* bad : {"250,abc\n", "0,1.0\n", "1001,1\n", "250,0\n", "250,1.5x\n", "250\n", ",2\n"}) {
        EXPECT_FALSE(levelgen::TuningFromText(bad).has_value()) << bad;
    }

    levelgen::GeneratorOptions tuned;
    tuned.hpScale = *tuning;
    const levelgen::GeneratorOptions plain;
    // Level 249 has no entry in the tuning, so it must come out unchanged.
    EXPECT_EQ(levelgen::MapToText(levelgen::GenerateLevel(249, tuned)),
              levelgen::MapToText(levelgen::GenerateLevel(249, plain)));
    const TableMap a = levelgen::GenerateLevel(250, plain);
    const TableMap b = levelgen::GenerateLevel(250, tuned);
    ASSERT_EQ(a.br.size(), b.br.size());
    long long hpA = 0;
    long long hpB = 0;
    for (std::size_t i = 0; i < a.br.size(); ++i) {
        EXPECT_EQ(a.br[i].x, b.br[i].x);
        EXPECT_EQ(a.br[i].y, b.br[i].y);
        EXPECT_EQ(a.br[i].t, b.br[i].t);
        hpA += a.br[i].hp;
        hpB += b.br[i].hp;
    }
    // The tolerance leaves room for rounding each brick to whole hit points.
    EXPECT_NEAR(static_cast<double>(hpB) / static_cast<double>(hpA), 2.0, 0.05);
}
