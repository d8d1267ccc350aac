#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using testing_support::TempDir;
using testing_support::TestSourceDir;

namespace {

// Points the resources at one fixture folder with empty tables, and puts both back afterwards.
struct TableFixture {
    explicit TableFixture(const std::filesystem::path& root) : saved(engine::Resources::Roots()) {
        engine::Resources::SetRoots({root});
        Table::Clear();
    }
    ~TableFixture() {
        Table::Clear();
        engine::Resources::SetRoots(saved);
    }
    std::vector<std::filesystem::path> saved;
};

std::filesystem::path Fixture(const char* name) {
    return TestSourceDir() / "tables" / "fixtures" / name;
}

// Error lines only; warnings about single rows are counted apart.
struct ErrorLines {
    ErrorLines() {
        previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            (level == engine::LogLevel::Error ? errors : warnings).emplace_back(text);
        });
    }
    ~ErrorLines() { engine::Log::SetSink(std::move(previous)); }
    engine::Log::Sink previous;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

const std::vector<std::string> kLoadingOrder = {
    "achievement_gameservice",
    "bg",
    "ball",
    "brick",
    "brickShape",
    "brickHpPosi",
    "dailyBonus",
    "help",
    "inhouse",
    "item",
    "startItem",
    "level",
    "pass",
    "playTime",
    "dailyFreeReward",
};

}  // namespace

TEST(TableLoad, EveryTableIsReadFromItsPathInDeclarationOrder) {
    // With no resources at all, the error lines show which path each binding reads, in order.
    TempDir empty;
    TableFixture fixture(empty.path);
    ErrorLines log;
    EXPECT_EQ(Table::LoadAll(), static_cast<int>(kLoadingOrder.size()));
    EXPECT_EQ(log.errors, kLoadingOrder);
    EXPECT_TRUE(Table::Ball::tableBalls.empty());
    EXPECT_TRUE(Table::Level::tableLevels.empty());
}

TEST(TableLoad, GoodTablesFillEveryGroup) {
    TableFixture fixture(Fixture("good"));
    ErrorLines log;
    EXPECT_EQ(Table::LoadData(), 0);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(Table::Achievement::tableAchievementGameServices.at(0).aos_id, "CgkI_level10");
    EXPECT_EQ(Table::Background::tableBackgrounds.size(), 2u);
    EXPECT_EQ(Table::Ball::tableBalls.size(), 3u);
    EXPECT_EQ(Table::Brick::tableBricks.at(0).name, "square");
    EXPECT_FLOAT_EQ(Table::Brick::tableBrickShape.at(0).x, -0.32f);
    EXPECT_FLOAT_EQ(Table::Brick::tableBrickHpPosi.at(0).y, -0.12f);
    EXPECT_EQ(Table::DailyBonus::dailyBonus.at(1).type, REWARD_TYPE::STARTITEM);
    EXPECT_EQ(Table::DailyBonus::dailyBonus.at(1).item_index, 2);
    EXPECT_EQ(Table::Help::tableHelps.at(0).game_guide_key, "Normal41");
    EXPECT_EQ(Table::Inhouse::tableInhouses.at(0).ios, 123456789);
    EXPECT_TRUE(Table::Item::tableItems.at(0).infiniteGuide);
    EXPECT_EQ(Table::Item::tableStartItems.at(0).openLevel, 12);
    EXPECT_EQ(Table::Level::tableLevels.size(), 3u);
    EXPECT_EQ(Table::PlayTime::tablePlayTimes.at(0).complete_time, 10);
    EXPECT_EQ(Table::Reward::tableDailyFreeRewards.at(1).reward_count, 10);

    Table::Clear();
    EXPECT_TRUE(Table::Ball::tableBalls.empty());
    EXPECT_TRUE(Table::Brick::tableBrickShape.empty());
    EXPECT_TRUE(Table::Reward::tableDailyFreeRewards.empty());
}

TEST(TableLoad, UnknownKeysAreIgnoredAndMissingKeysKeepZero) {
    TableFixture fixture(Fixture("good"));
    engine::LogCapture quiet;
    Table::LoadAll();
    const auto& balls = Table::Ball::tableBalls;
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_EQ(balls[0].size, 2);  // the unknown "comment" key changed nothing
    EXPECT_EQ(balls[1].optionball_count, 5);
    EXPECT_EQ(balls[2].size, 0);  // text where a number belongs
    EXPECT_EQ(balls[2].optionball_count, 0);
    EXPECT_EQ(balls[2].require_gemstone, 500);
    EXPECT_EQ(Table::Background::tableBackgrounds[0].open_level, 0);  // open from the start
    EXPECT_EQ(Table::Level::tableLevels[2].hard, 0);
    EXPECT_EQ(Table::DailyBonus::dailyBonus[0].item_index, 0);
}

TEST(TableLoad, RowThatIsNotAnObjectIsSkippedNotZeroed) {
    TableFixture fixture(Fixture("good"));
    ErrorLines log;
    Table::LoadAll();
    const auto& passes = Table::Pass::tablePasses;
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].level, 5);
    EXPECT_EQ(passes[1].level, 10);
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("pass"), std::string::npos);
}

TEST(TableLoad, FailedTableLogsItsPathWordStaysEmptyAndTheNextOneLoads) {
    struct Case {
        const char* word;  // the failing table
        const char* fault;
        std::size_t (*failedRows)();
        std::size_t (*nextRows)();  // the table loaded right after it
    };
    const Case cases[] = {
        {"achievement_gameservice", "missing",
         [] { return Table::Achievement::tableAchievementGameServices.size(); },
         [] { return Table::Background::tableBackgrounds.size(); }},
        {"ball", "not JSON", [] { return Table::Ball::tableBalls.size(); },
         [] { return Table::Brick::tableBricks.size(); }},
        {"item", "an object, not an array", [] { return Table::Item::tableItems.size(); },
         [] { return Table::Item::tableStartItems.size(); }},
    };
    TableFixture fixture(Fixture("broken"));
    // Rows from an earlier load must not survive a failed one.
    Table::Ball::tableBalls.resize(4);
    Table::Item::tableItems.resize(2);
    ErrorLines log;
    EXPECT_EQ(Table::LoadAll(), 3);
    ASSERT_EQ(log.errors.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.word) + " is " + c.fault);
        EXPECT_EQ(log.errors[i], c.word);  // the whole line is the path word
        EXPECT_EQ(c.failedRows(), 0u);
        EXPECT_GT(c.nextRows(), 0u);
    }
    EXPECT_EQ(Table::Reward::tableDailyFreeRewards.size(), 2u);  // the last table still loads
}

TEST(TableLookup, FindRowGivesTheFirstMatchInTableOrder) {
    TableFixture fixture(Fixture("good"));
    engine::LogCapture quiet;
    Table::LoadAll();
    const auto* hard =
        Table::FindRow(Table::Level::tableLevels, [](const TableLevel& r) { return r.hard == 1; });
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->lv, 2);
    EXPECT_EQ(Table::FindRow(Table::Level::tableLevels, [](const TableLevel& r) { return r.lv == 99; }),
              nullptr);
}
