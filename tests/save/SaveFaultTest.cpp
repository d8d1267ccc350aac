#include "tests/save/SaveFixture.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/Nrbf.h"
#include "save/SaveBinary.h"
#include "save/SaveCheck.h"
#include "save/SaveManifest.h"

#include <climits>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <unistd.h>
#include <vector>

namespace save_test {
namespace {

using engine::SettingsStore;
using engine::io::IoStep;

// Counts every write step of the file layer and fails the chosen ones, as a full disk or a bad
// sector would.
struct WriteFaults {
    enum class Mode { Only, FromOn };  // the n-th step alone, or the n-th and all after (a crash)
    int failAt = -1;
    Mode mode = Mode::Only;
    int error = ENOSPC;
    std::string onlyPath;  // when set, only steps on files whose path holds this count
    int steps = 0;
    int failed = 0;

    void Install() {
        engine::io::SetIoFaultHookForTesting([this](IoStep step, const std::filesystem::path& path) {
            if (step == IoStep::Read ||
                (!onlyPath.empty() && path.string().find(onlyPath) == std::string::npos)) {
                return 0;
            }
            const int n = steps++;
            const bool fail = mode == Mode::Only ? n == failAt : (failAt >= 0 && n >= failAt);
            failed += fail ? 1 : 0;
            return fail ? error : 0;
        });
    }
    ~WriteFaults() { engine::io::SetIoFaultHookForTesting({}); }
};

Save::LoadResult Reload() {
    SettingsStore::Instance().Open(SettingsStore::Instance().file());
    Save::Clear();
    return Save::LoadData();
}

int StepsOfOneSave() {
    WriteFaults count;
    count.Install();
    EXPECT_TRUE(Save::SaveData().ok);
    return count.steps;
}

// Every write step of a save failed in turn, alone or with all after it, with ENOSPC and EIO:
// the next start reads one whole save, the old one or the new one, and a failed save says so.
TEST_F(SaveTest, SaveFaultEveryFailedWriteLeavesOneWholeSaveAndIsReported) {
    struct Start {
        const char* name;
        bool legacy;  // files of an older install: no manifest, no save number
    };
    // Memory-backed when there is one: the order of steps matters here, not the speed of fsync.
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) {
        UseFolder(std::filesystem::path("/dev/shm") / ("plinkora-full-" + std::to_string(::getpid())));
    }
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() {
            std::error_code e;
            if (path.string().starts_with("/dev/shm/")) {
                std::filesystem::remove_all(path, e);
            }
        }
    } cleanup{m_root};
    int points = 0;
    int losses = 0;
    for (const Start start :
         {Start{"after a whole save", false}, Start{"first save over an older install", true}}) {
        for (const auto mode : {WriteFaults::Mode::Only, WriteFaults::Mode::FromOn}) {
            {
                // The old save on disk and the new one in memory; the steps are counted on the very
                // save that is then failed step by step (a save writes only what changed).
                const auto prepare = [&start] {
                    Snapshot::Make(4, 1).Apply();
                    ASSERT_TRUE(Save::SaveData().ok);
                    if (start.legacy) {
                        std::filesystem::remove(Save::SaveManifest::Path());
                        SettingsStore::Instance().DeleteKey("saveGeneration");
                        ASSERT_TRUE(SettingsStore::Instance().Flush());
                        Reload();
                    }
                    Snapshot::Make(4, 2).Apply();
                };
                prepare();
                const int steps = StepsOfOneSave();
                ASSERT_GT(steps, 13);
                for (int n = 0; n < steps; ++n) {
                    const int error = n % 2 == 0 ? ENOSPC : EIO;
                    SCOPED_TRACE(std::string(start.name) + ", step " + std::to_string(n) +
                                 (mode == WriteFaults::Mode::Only ? " alone" : " and after") + ", errno " +
                                 std::to_string(error));
                    prepare();
                    if (HasFatalFailure()) {
                        return;
                    }
                    Save::SaveResult result;
                    {
                        engine::LogCapture log;
                        WriteFaults faults;
                        faults.failAt = n;
                        faults.mode = mode;
                        faults.error = error;
                        faults.Install();
                        result = Save::SaveData();
                        ASSERT_GT(faults.failed, 0);
                    }
                    EXPECT_FALSE(result.ok) << "a failed write is no success";
                    EXPECT_FALSE(result.failures.empty());
                    EXPECT_FALSE(Save::LastSaveResult().ok);
                    engine::LogCapture log;
                    Reload();
                    const Snapshot loaded = Snapshot::Take();
                    ++points;
                    if (loaded != Snapshot::Make(4, 1) && loaded != Snapshot::Make(4, 2)) {
                        ++losses;
                        ADD_FAILURE() << "a mix of two saves: " << testing::PrintToString(loaded);
                    }
                }
            }
        }
    }
    RecordProperty("failurePoints", points);
    RecordProperty("losses", losses);
}

// A nearly full disk: the settings file (the largest) keeps failing while the record files fit,
// then one record file fails too. The next start reads the last whole save, never the settings
// copy from several saves before.
TEST_F(SaveTest, SaveFaultNearlyFullDiskNeverRollsBackPastTheLastWholeSave) {
    const std::vector<std::string> laterFailures = {"level.data", "userData.data", "manifest.json"};
    for (const std::string& later : laterFailures) {
        SCOPED_TRACE(later);
        Snapshot::Make(3, 1).Apply();
        ASSERT_TRUE(Save::SaveData().ok);
        {
            WriteFaults full;
            full.failAt = 0;
            full.mode = WriteFaults::Mode::FromOn;
            full.onlyPath = "settings.json";
            full.Install();
            Snapshot::Make(3, 2).Apply();
            EXPECT_FALSE(Save::SaveData().ok);
            Snapshot::Make(3, 3).Apply();
            EXPECT_FALSE(Save::SaveData().ok);
        }
        {
            engine::io::SetIoFaultHookForTesting([&](IoStep step, const std::filesystem::path& path) {
                const std::string p = path.string();
                const bool hit =
                    p.find("settings.json") != std::string::npos || p.find(later) != std::string::npos;
                return step != IoStep::Read && hit ? ENOSPC : 0;
            });
            Snapshot::Make(3, 4).Apply();
            EXPECT_FALSE(Save::SaveData().ok);
            engine::io::SetIoFaultHookForTesting({});
        }
        engine::LogCapture log;
        Reload();
        EXPECT_EQ(Snapshot::Take(), Snapshot::Make(3, 3)) << log.Text();
    }
}

// A file that is there but cannot be read is no first start: the load says which, the record is
// not taken from another copy, and nothing is written over it until it can be read again.
TEST_F(SaveTest, SaveFaultUnreadableFileStopsItsRecordAndIsNeverWrittenOver) {
    const Snapshot saved = Snapshot::Make(3, 5);
    for (const std::string file :
         {"settings.json", "data/level.data", "data/manifest.json", "data/userData.data"}) {
        for (const int error : {EACCES, EIO}) {
            SCOPED_TRACE(file + " errno " + std::to_string(error));
            saved.Apply();
            ASSERT_TRUE(Save::SaveData().ok);
            const std::filesystem::path path = m_root / file;
            const std::string before = engine::io::ReadFile(path).value();
            engine::io::SetIoFaultHookForTesting([&](IoStep step, const std::filesystem::path& p) {
                return step == IoStep::Read && p == path ? error : 0;
            });
            {
                engine::LogCapture log;
                const Save::LoadResult loaded = Reload();
                ASSERT_EQ(loaded.unreadable.size(), 1u) << log.Text();
                EXPECT_NE(loaded.unreadable[0].find(path.string()), std::string::npos);
                EXPECT_TRUE(log.Contains(path.string())) << log.Text();
                Snapshot::Make(3, 6).Apply();
                EXPECT_FALSE(Save::SaveData().ok);
            }
            engine::io::SetIoFaultHookForTesting({});
            EXPECT_EQ(engine::io::ReadFile(path).value(), before) << "written over";
            engine::LogCapture log;
            EXPECT_TRUE(Reload().ok());
            EXPECT_EQ(Snapshot::Take(), saved);
        }
    }
}

// Record files larger than any save are not read (an 8 MiB file once took 1.78 GB); streams get a
// memory cap from what their record type can hold.
TEST_F(SaveTest, SaveFaultHostileSizesAreRefusedWithinTheirBudget) {
    const Snapshot saved = Snapshot::Make(3, 7);
    saved.Apply();
    ASSERT_TRUE(Save::SaveData().ok);
    {
        engine::LogCapture log;
        WriteBytes(DataFile("level"), std::string(SaveBinary::kMaxFileBytes + 1, '\0'));
        Reload();
        EXPECT_EQ(Snapshot::Take(), saved) << "read from the settings copy";
        EXPECT_TRUE(std::filesystem::exists(DataFile("level").string() + ".damaged"));
    }
    struct Case {
        std::size_t records;
        bool reads;
    };
    for (const Case c :
         {Case{SaveBinary::kMaxListRecords, true}, Case{SaveBinary::kMaxListRecords + 1, false}}) {
        Save::SaveList<SaveLevel> list;
        for (std::size_t i = 0; i < c.records; ++i) {
            list.push_back(
                std::make_shared<SaveLevel>(SaveLevel{static_cast<int>(i), 3, LOCK_STATE::COMPLETE, true}));
        }
        const auto bytes = SaveBinary::Encode(list);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(SaveBinary::Decode<Save::SaveList<SaveLevel>>(bytes).has_value(), c.reads) << c.records;
    }
    // The same stream under the cap of a single record.
    Save::SaveList<SaveLevel> many(100, std::make_shared<SaveLevel>());
    const auto bytes = SaveBinary::Encode(many);
    std::string error;
    EXPECT_FALSE(
        engine::nrbf::Read(bytes, &error, SaveBinary::Budget<std::shared_ptr<SaveLevel>>::Bytes() / 8));
    EXPECT_EQ(error, "too large for its input");
    EXPECT_FALSE(Save::LoadCloud(std::vector<std::uint8_t>(Save::kMaxCloudBytes + 1, 0)));
}

// Stored numbers outside their range, in either copy or the cloud payload, are replaced with one
// log line each; values of the wrong kind in the settings copy are named too.
TEST_F(SaveTest, SaveFaultOutOfRangeValuesAreReplacedAndLogged) {
    struct Case {
        const char* key;
        const char* json;
        const char* logged;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"userData", R"({"gem":"abc","clearLevel":4})", "gem",
         [] { return Save::UserData::userSave->gem == 0 && Save::UserData::userSave->clearLevel == 4; }},
        {"userData", R"({"gem":12.5})", "gem", [] { return Save::UserData::userSave->gem == 0; }},
        {"userData", R"({"gem":1e300})", "gem", [] { return Save::UserData::userSave->gem == 0; }},
        {"userData", R"({"gem":99999999999})", "gem", [] { return Save::UserData::userSave->gem == 0; }},
        {"userData", R"({"gem":-5,"prevGem":2147483647})", "prevGem",
         [] {
             return Save::UserData::userSave->gem == 0 &&
                    Save::UserData::userSave->prevGem == Save::kMaxAmount;
         }},
        {"level", R"([{"level":1,"star":7,"state":99}])", "state",
         [] {
             return Save::Level::levels.size() == 1 && Save::Level::levels[0]->star == 3 &&
                    Save::Level::levels[0]->state == LOCK_STATE::CLOSE;
         }},
        {"setting", R"({"language":99})", "language",
         [] { return Save::Setting::saveSetting->language == LANGUAGE_TYPE::EN; }},
        {"item", R"([{"index":0,"count":-1,"prevAddCount":2000000000}])", "count",
         [] {
             return Save::Item::itemSaves[0]->count == 0 &&
                    Save::Item::itemSaves[0]->prevAddCount == Save::kMaxAmount;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Save::Clear();
        ASSERT_TRUE(Save::SaveData().ok);
        for (const char* key : {"userData", "level", "setting", "item"}) {
            std::filesystem::remove(DataFile(key));
        }
        SettingsStore::Instance().SetString(c.key, c.json);
        ASSERT_TRUE(SettingsStore::Instance().Flush());
        engine::LogCapture log;
        Reload();
        EXPECT_TRUE(c.holds());
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
    // The binary copy: a count at the top of the int range, as an edited file may hold.
    Save::Clear();
    Save::UserData::userSave->gem = INT_MAX;
    Save::UserData::userSave->prevGem = INT_MAX;
    ASSERT_TRUE(Save::SaveData().ok);
    engine::LogCapture log;
    Reload();
    EXPECT_EQ(Save::UserData::userSave->gem, Save::kMaxAmount);
    EXPECT_EQ(Save::UserData::userSave->prevGem, Save::kMaxAmount);
    EXPECT_TRUE(log.Contains("prevGem")) << log.Text();
}

// A damaged file's copy does not replace the copy of an earlier damage: the last three are kept.
TEST_F(SaveTest, SaveFaultLastThreeDamagedCopiesAreKept) {
    Snapshot::Make(3, 1).Apply();
    ASSERT_TRUE(Save::SaveData().ok);
    for (const std::string damage : {"first", "second", "third", "fourth"}) {
        WriteBytes(DataFile("level"), damage);
        engine::LogCapture log;
        Reload();
        ASSERT_TRUE(Save::SaveData().ok);
    }
    const std::string base = DataFile("level").string() + ".damaged";
    EXPECT_EQ(engine::io::ReadFile(base).value_or(""), "fourth");
    EXPECT_EQ(engine::io::ReadFile(base + ".2").value_or(""), "third");
    EXPECT_EQ(engine::io::ReadFile(base + ".3").value_or(""), "second");
    EXPECT_FALSE(std::filesystem::exists(base + ".4"));
}

}  // namespace
}  // namespace save_test
