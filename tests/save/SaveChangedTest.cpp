#include "tests/save/SaveFixture.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "save/SaveManifest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace save_test {
namespace {

using engine::io::IoStep;

std::set<std::string> EveryRecordKey() {
    std::set<std::string> keys;
    Save::ForEachBinding([&](Save::SaveLoadObject binding, auto&) { keys.insert(binding.key); });
    return keys;
}

// The files one save creates, by what they are: record keys for staged record files, "manifest"
// and "settings" for the temporaries of those two.
struct CreatedFiles {
    std::set<std::string> records;
    bool manifest = false;
    bool settings = false;

    CreatedFiles() {
        engine::io::SetIoFaultHookForTesting([this](IoStep step, const std::filesystem::path& path) {
            if (step != IoStep::Open) {
                return 0;
            }
            const std::string name = path.filename().string();
            if (name.ends_with(".data.next")) {
                records.insert(name.substr(0, name.size() - std::string(".data.next").size()));
            } else if (name.starts_with("manifest.json")) {
                manifest = true;
            } else if (name.starts_with("settings.json")) {
                settings = true;
            }
            return 0;
        });
    }
    ~CreatedFiles() { engine::io::SetIoFaultHookForTesting({}); }
};

// A save writes the record files whose content changed since the files were last known whole,
// and every record file again when that is not known; what loads afterwards is the whole save.
TEST_F(SaveTest, SaveChangedOnlyChangedRecordsAreWritten) {
    struct Case {
        const char* name;
        std::function<void()> change;   // runs after a whole save of Make(5, 1)
        std::set<std::string> written;  // "*" for every record
    };
    const Case cases[] = {
        {"nothing changed", [] {}, {}},
        {"one level's stars",
         [] { Save::Level::levels[2]->star = 3 - Save::Level::levels[2]->star; },
         {"level"}},
        {"gems and a ball",
         [] {
             Save::UserData::userSave->gem += 20;
             Save::Ball::saveBalls[1]->isSelect = !Save::Ball::saveBalls[1]->isSelect;
         },
         {"userData", "ball"}},
        {"a record appended by a lookup", [] { Save::Pass::GetSavePass(99); }, {"pass"}},
        {"changed and changed back",
         [] {
             Save::UserData::userSave->gem += 5;
             Save::UserData::userSave->gem -= 5;
         },
         {}},
        {"the last save loaded back, then one level",
         [this] {
             Restart();
             Save::Level::levels[0]->enableAdsSplash = !Save::Level::levels[0]->enableAdsSplash;
         },
         {"level"}},
        {"a record file removed behind the game's back",
         [this] { std::filesystem::remove(DataFile("item")); },
         {"item"}},
        {"one record read from the settings copy (its file was missing)",
         [this] {
             std::filesystem::remove(DataFile("level"));
             engine::LogCapture quiet;
             Restart();
         },
         {"level"}},
        {"loaded from a settings copy newer than the files (a save failed before its manifest)",
         [this] {
             Snapshot::Make(5, 3).Apply();
             engine::io::SetIoFaultHookForTesting([](IoStep step, const std::filesystem::path& path) {
                 return step == IoStep::Rename && path.filename() == "manifest.json" ? ENOSPC : 0;
             });
             engine::LogCapture quiet;
             EXPECT_FALSE(Save::SaveData().ok);
             engine::io::SetIoFaultHookForTesting({});
             Restart();
             EXPECT_TRUE(quiet.Contains("settings copy is newer")) << quiet.Text();
         },
         {"*"}},
        {"loaded from files of an older install (no manifest)",
         [this] {
             std::filesystem::remove(Save::SaveManifest::Path());
             engine::SettingsStore::Instance().DeleteKey("saveGeneration");
             ASSERT_TRUE(engine::SettingsStore::Instance().Flush());
             Restart();
         },
         {"*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot::Make(5, 1).Apply();
        ASSERT_TRUE(Save::SaveData().ok);
        c.change();
        const auto before = Save::SaveManifest::Read();
        const std::int64_t lastGeneration = before ? before->generation() : 0;
        const std::set<std::string> expected = c.written.contains("*") ? EveryRecordKey() : c.written;
        const Snapshot saved = Snapshot::Take();
        Save::SaveResult result;
        std::set<std::string> records;
        bool manifest = false;
        bool settings = false;
        {
            CreatedFiles created;
            result = Save::SaveData();
            records = created.records;
            manifest = created.manifest;
            settings = created.settings;
        }
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.committed);
        EXPECT_EQ(records, expected);
        // Nothing to write is no write at all; anything else commits a new save, both copies.
        EXPECT_EQ(manifest, !expected.empty());
        EXPECT_EQ(settings, !expected.empty());
        const auto after = Save::SaveManifest::Read();
        ASSERT_TRUE(after);
        EXPECT_EQ(after->generation() > lastGeneration, !expected.empty());
        engine::LogCapture log;
        Restart();
        EXPECT_EQ(Snapshot::Take(), saved);
        EXPECT_FALSE(log.Contains("not the last whole save")) << log.Text();
        EXPECT_FALSE(log.Contains("settings copy is newer")) << log.Text();
    }
}

// Only the settings copy changing (a stored text that no longer matches, as after an edit of its
// entry) writes the settings file, and the record files stay as they are.
TEST_F(SaveTest, SaveChangedSettingsCopyAloneIsRewrittenWhenItDiffers) {
    Snapshot::Make(5, 2).Apply();
    ASSERT_TRUE(Save::SaveData().ok);
    engine::SettingsStore::Instance().SetString("level", "[]");
    CreatedFiles created;
    ASSERT_TRUE(Save::SaveData().ok);
    EXPECT_TRUE(created.settings);
    EXPECT_TRUE(created.records.empty());
    std::filesystem::remove(DataFile("level"));
    engine::LogCapture log;
    Restart();  // the level list from the settings copy again
    EXPECT_EQ(Snapshot::Take(), Snapshot::Make(5, 2));
}

// The save is killed at every one of its file steps in turn, among them right after the staged
// files and the manifest's temporary are synced and before the manifest is renamed. The next
// start loads the old save or the new one, the new one exactly when its settings copy or its
// manifest was in place, and the record files alone (the settings file lost too) are just as
// whole. Nothing the save left behind survives that start.
TEST_F(SaveTest, SaveChangedKillAtEveryFileStepLeavesTheOldOrTheNewSave) {
    // Memory-backed when there is one: the order of the steps matters here, not the syncs.
    std::filesystem::path base = m_dir.path;
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) {
        base = std::filesystem::path("/dev/shm") / ("plinkora-steps-" + std::to_string(::getpid()));
    }
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() {
            std::error_code e;
            std::filesystem::remove_all(path, e);
        }
    } cleanup{base == m_dir.path ? std::filesystem::path() : base};
    const std::filesystem::path folder = base / "player";
    const std::filesystem::path copy = base / "files-alone";
    const Snapshot oldSave = Snapshot::Make(4, 1);
    const Snapshot newSave = Snapshot::Make(4, 2);
    // The steps of the save, in order.
    UseFolder(folder);
    oldSave.Apply();
    ASSERT_TRUE(Save::SaveData().ok);
    std::vector<std::pair<IoStep, std::string>> steps;
    {
        newSave.Apply();
        engine::io::SetIoFaultHookForTesting([&](IoStep step, const std::filesystem::path& path) {
            if (step != IoStep::Read) {
                steps.emplace_back(step, path.filename().string());
            }
            return 0;
        });
        ASSERT_TRUE(Save::SaveData().ok);
        engine::io::SetIoFaultHookForTesting({});
    }
    auto stepIndex = [&](IoStep step, const std::string& name) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].first == step && steps[i].second == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int settingsRename = stepIndex(IoStep::Rename, "settings.json");
    const int manifestRename = stepIndex(IoStep::Rename, "manifest.json");
    ASSERT_GE(settingsRename, 0);
    ASSERT_GT(manifestRename, settingsRename);
    ASSERT_LT(manifestRename + 1, static_cast<int>(steps.size())) << "the moves follow the manifest";

    for (int n = 0; n < static_cast<int>(steps.size()); ++n) {
        SCOPED_TRACE("killed at step " + std::to_string(n) + " of " + std::to_string(steps.size()) + " (" +
                     steps[static_cast<std::size_t>(n)].second + ")");
        UseFolder(folder);
        std::filesystem::remove_all(folder);
        Save::Clear();
        oldSave.Apply();
        ASSERT_TRUE(Save::SaveData().ok);
        newSave.Apply();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            engine::io::SetIoFaultHookForTesting([&](IoStep kind, const std::filesystem::path&) {
                if (kind != IoStep::Read && step++ == n) {
                    ::_exit(0);  // before this step runs, as SIGKILL there would
                }
                return 0;
            });
            Save::SaveData();
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not reach the step";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);

        {
            engine::LogCapture log;
            Restart();
            EXPECT_EQ(Snapshot::Take(), n > settingsRename ? newSave : oldSave);
            EXPECT_FALSE(log.Contains("not the last whole save")) << log.Text();
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder / "data")) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name.ends_with(".next") || name.find(".tmp.") != std::string::npos) << name;
        }

        UseFolder(copy);
        std::filesystem::remove(copy / "settings.json");
        {
            engine::LogCapture log;
            Restart();
            EXPECT_EQ(Snapshot::Take(), n > manifestRename ? newSave : oldSave);
            EXPECT_FALSE(log.Contains("not the last whole save")) << log.Text();
        }
        // The next save after such a start is whole again.
        Snapshot::Make(4, 3).Apply();
        EXPECT_TRUE(Save::SaveData().ok);
        Restart();
        EXPECT_EQ(Snapshot::Take(), Snapshot::Make(4, 3));
    }
}

}  // namespace
}  // namespace save_test
