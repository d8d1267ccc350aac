/*
 * Runs the analytics manager in a temporary folder and reads back the JSON lines that its three
 * backends write, one file each. AnalyticsWorld starts the manager with a fixed clock and a level
 * the test can change; ReadEvents and Names turn a file into values to compare. The same call may
 * reach one backend and not another, so the tests also check which files are never created. The
 * last tests go below the manager, to damaged files and unwritable folders.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"
#include "services/AnalyticsFile.h"
#include "services/AnalyticsManager.h"
#include "services/EventLogPlatformManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

const WallTime kNoon = FromUnixMillis(1714564800000LL);  // 2024-05-01T12:00:00Z

// Each line gives one value: text that does not parse becomes an empty value, so positions still
// match the lines. A file that does not exist gives an empty list.
std::vector<engine::json::Value> ReadEvents(const std::filesystem::path& file) {
    std::vector<engine::json::Value> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto v = engine::json::Parse(line);
        events.push_back(v ? *v : engine::json::Value());
    }
    return events;
}

std::vector<std::string> Names(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const auto& e : ReadEvents(file)) {
        names.push_back(e.is_object() ? e.value("name", std::string("?")) : std::string("<not json>"));
    }
    return names;
}

struct AnalyticsWorld {
    explicit AnalyticsWorld(bool development = false) {
        AnalyticsOptions options;
        options.folder = dir.path;
        options.isDevelopment = development;
        options.clock = [] { return kNoon; };
        // Read at the moment of the call, so a test can set level after the manager is built; the
        // capture also means this struct must not be moved.
        options.currentLevel = [this] { return level; };
        manager = std::make_unique<AnalyticsManager>(std::move(options));
        manager->Init();
        manager->EventLogInit();
    }
    std::filesystem::path EventLog() const { return dir.path / "eventlog.jsonl"; }
    std::filesystem::path Progression() const { return dir.path / "progression.jsonl"; }
    std::filesystem::path Engine() const { return dir.path / "engine.jsonl"; }

    TempDir dir;
    int level = 1;
    std::unique_ptr<AnalyticsManager> manager;
};

}  // namespace

TEST(AnalyticsEventLog, ExamplesGiveExactlyTheirNames) {
    AnalyticsWorld w;
    w.manager->LevelComplete(10);
    w.manager->LevelComplete(11);  // not a multiple of 5: no event-log event
    // The level is padded to five digits, 12 to 00012, and of the three flags the two for the
    // items passed are ON.
    w.manager->UseStartItem(12, {START_ITEM_TYPE::LASER, START_ITEM_TYPE::SPLASH});
    w.manager->EquipStartItem(3, START_ITEM_TYPE::ROCKET);
    EXPECT_EQ(Names(w.EventLog()),
              (std::vector<std::string>{"stage_clear_10", "stagestart_00012_item_ON_OFF_ON",
                                        "stage_00003_item_2"}));

    // The other two backends still report level 11.
    const auto progression = ReadEvents(w.Progression());
    // Only the two LevelComplete calls reach this file, so index 1 is level 11; its name pads to
    // four digits, not five.
    ASSERT_EQ(progression.size(), 2u);
    EXPECT_EQ(progression[1]["parameters"]["progression"], "Level_0011");
    EXPECT_EQ(progression[1]["parameters"]["status"], "Complete");
    const auto engineEvents = ReadEvents(w.Engine());
    ASSERT_EQ(engineEvents.size(), 2u);
    EXPECT_EQ(engineEvents[1]["name"], "level_complete");
    EXPECT_EQ(engineEvents[1]["parameters"]["level"], 11);
}

TEST(AnalyticsEventLog, EveryCallHasItsName) {
    AnalyticsWorld w;
    // UseItem is not given a level, so the 7 that ends useitem_1_7 comes from here.
    w.level = 7;
    w.manager->EnterShop();
    w.manager->UseGem("item_1");
    w.manager->GetGem("pass_3", "10");
    w.manager->ShowRewardAds("continue_7", "0007");
    w.manager->UseTutorialItem(4, 1);
    w.manager->UseItem(ITEM_TYPE::REMOVE_LASTLINE, 1);
    w.manager->ClickIngameShop(25);
    w.manager->LevelStart(7);  // these three have no event-log name
    w.manager->LevelFail(7);
    w.manager->GetItem(ITEM_TYPE::ADD_BALL, 2);
    w.manager->UseStartItem(9, {});  // skipped by the manager
    EXPECT_EQ(Names(w.EventLog()),
              (std::vector<std::string>{"shop_enter", "use_gemstone_item_1", "get_gemstone_pass_3",
                                        "reward_view_continue_7", "tutorial_4", "useitem_1_7",
                                        "stage_00025_shop"}));
    // In order these come from UseItem, LevelStart, LevelFail and GetItem; the shop, gem, ad and
    // tutorial calls write nothing here.
    EXPECT_EQ(Names(w.Progression()),
              (std::vector<std::string>{"resource", "progression", "progression", "resource"}));
}

TEST(AnalyticsEventLog, EventsBeforeItsInitAreDropped) {
    TempDir dir;
    AnalyticsOptions options;
    options.folder = dir.path;
    AnalyticsManager manager(std::move(options));
    manager.Init();  // the event log waits for its platform check
    manager.EnterShop();
    EXPECT_FALSE(std::filesystem::exists(dir.path / "eventlog.jsonl"));
    manager.EventLogInit();
    manager.EnterShop();
    // One name and not two: the event sent too early was dropped, not held back for later.
    EXPECT_EQ(Names(dir.path / "eventlog.jsonl"), std::vector<std::string>{"shop_enter"});
}

TEST(AnalyticsStageGem, ReportsTheLevelsGemsOnceAndNothingWithoutGems) {
    AnalyticsWorld w;
    w.level = 12;
    w.manager->SendStageGem();  // a level without gems
    EXPECT_FALSE(std::filesystem::exists(w.EventLog()));

    w.manager->AddStageGem(2);
    w.manager->AddStageGem(3);
    // The amounts add up, 2 + 3 = 5, and sending sets the sum back to 0, so the second call has
    // nothing to report.
    w.manager->SendStageGem();
    w.manager->SendStageGem();
    EXPECT_EQ(Names(w.EventLog()), std::vector<std::string>{"get_gemstone_stage_12_5"});
    EXPECT_EQ(w.manager->stageGem(), 0);
}

TEST(AnalyticsBackends, ItemEventsCarryTheirParameters) {
    AnalyticsWorld w;
    w.manager->GetItem(ITEM_TYPE::ADD_BALL, 3);
    w.manager->UseItem(ITEM_TYPE::REMOVE_LASTLINE, 1);

    const auto progression = ReadEvents(w.Progression());
    ASSERT_EQ(progression.size(), 2u);
    const engine::json::Value gained = {{"flow", "Source"},
                                        {"currency", "count"},
                                        {"amount", 3},
                                        {"itemType", "ADD_BALL"},
                                        {"itemId", "ADD_BALL"}};
    EXPECT_EQ(progression[0]["parameters"], gained);
    EXPECT_EQ(progression[1]["parameters"]["flow"], "Sink");
    EXPECT_EQ(progression[1]["parameters"]["itemId"], "REMOVE_LASTLINE");

    const auto engineEvents = ReadEvents(w.Engine());
    ASSERT_EQ(engineEvents.size(), 2u);
    const engine::json::Value acquired = {
        {"backend", "engine"},
        {"name", "item_acquired"},
        {"parameters",
         {{"currencyType", "soft"}, {"currencyName", "None"}, {"amount", 3}, {"itemId", "ADD_BALL"}}},
        {"time", "2024-05-01T12:00:00Z"}};
    EXPECT_EQ(engineEvents[0], acquired);
    EXPECT_EQ(engineEvents[1]["name"], "item_spent");
}

TEST(AnalyticsBackends, ADevelopmentRunSendsOnlyTheEventLog) {
    AnalyticsWorld w(true);
    w.manager->LevelStart(1);
    w.manager->GetItem(ITEM_TYPE::ADD_BALL, 1);
    // A multiple of 5, so this call has an event-log name, which the two before it lack.
    w.manager->LevelComplete(5);
    EXPECT_FALSE(std::filesystem::exists(w.Engine()));
    EXPECT_FALSE(std::filesystem::exists(w.Progression()));
    EXPECT_EQ(Names(w.EventLog()), std::vector<std::string>{"stage_clear_5"});
}

TEST(AnalyticsFileAppend, ALineCutShortByACrashStaysAloneAndEarlierLinesAreKept) {
    TempDir dir;
    const auto file = dir.path / "eventlog.jsonl";
    const std::string first = R"({"backend":"eventlog","name":"shop_enter","parameters":{},"time":"x"})";
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before AnalyticsFile appends. The second line has no newline, as after a crash halfway
    // through a write.
    std::ofstream(file, std::ios::binary) << first << "\n"
                                          << R"({"backend":"eventlog","na)";

    AnalyticsFile out(file, "eventlog", [] { return kNoon; });
    // The writer must first end the broken line; otherwise this event would be joined to the
    // fragment and lost with it.
    ASSERT_TRUE(out.Send("tutorial_3"));
    // The line break inside the text must be escaped, or this one event would take up two lines.
    ASSERT_TRUE(out.Send("tutorial_4", {{"text", "two\nlines"}}));

    EXPECT_EQ(Names(file),
              (std::vector<std::string>{"shop_enter", "<not json>", "tutorial_3", "tutorial_4"}));
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, first);
}

TEST(AnalyticsFileAppend, AFailedWriteIsLoggedOnceAndTheGameGoesOn) {
    TempDir dir;
    // A plain file stands where the folder should be, so no file can be created under it.
    const auto blocker = dir.path / "not-a-folder";
    std::ofstream(blocker) << "x";
    AnalyticsFile out(blocker / "eventlog.jsonl", "eventlog");
    engine::LogCapture capture;
    EXPECT_FALSE(out.Send("shop_enter"));
    EXPECT_FALSE(out.Send("shop_enter"));
    // Both sends fail but only one line is logged, so a lasting fault does not fill the log.
    EXPECT_EQ(capture.Lines(), 1);
}

TEST(AnalyticsEventLogPlatform, AnUnwritableFolderKeepsTheEventLogOff) {
    TempDir dir;
    // A folder the test has not created itself still counts as available.
    EXPECT_EQ(EventLogPlatformManager::Check(dir.path / "analytics"),
              EventLogPlatformManager::DependencyStatus::Available);
    const auto blocker = dir.path / "file";
    std::ofstream(blocker) << "x";
    EXPECT_EQ(EventLogPlatformManager::Check(blocker / "analytics"),
              EventLogPlatformManager::DependencyStatus::UnavailableFolder);
}
