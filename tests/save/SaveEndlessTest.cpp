#include "tests/save/SaveFixture.h"

#include "engine/io/Json.h"
#include "save/SaveManifest.h"

#include <filesystem>

namespace save_test {
namespace {

// A save written before the endless records existed: the same files, settings entries and manifest
// without "endless" and "dailyRun". Made from a full save by taking those out, as an older game
// never wrote them.
void MakeOldSave(const std::filesystem::path& storeFile) {
    auto& store = engine::SettingsStore::Instance();
    for (const char* key : {"endless", "dailyRun"}) {
        store.DeleteKey(key);
        std::filesystem::remove(Save::GetFilePath(key));
    }
    ASSERT_TRUE(store.Flush());
    auto manifest = engine::json::Parse(*engine::io::ReadFile(Save::SaveManifest::Path()));
    ASSERT_TRUE(manifest);
    (*manifest)["files"].erase("endless");
    (*manifest)["files"].erase("dailyRun");
    ASSERT_TRUE(engine::io::WriteFileAtomic(Save::SaveManifest::Path(), engine::json::Dump(*manifest, 1)));
    ASSERT_TRUE(std::filesystem::exists(storeFile));
}

class SaveRunRecords : public SaveTest {};

TEST_F(SaveRunRecords, OldSaveWithoutRunRecordsLoadsWholeAndTheRecordsStartAtZero) {
    const Snapshot progress = Snapshot::Make(3, 1);
    progress.Apply();
    ASSERT_TRUE(Save::SaveData().committed);
    MakeOldSave(StoreFile());

    Restart();
    ASSERT_TRUE(Save::LastSaveResult().ok);
    EXPECT_EQ(Snapshot::Take(), progress);  // every bit of progress is there
    EXPECT_TRUE(Save::Endless::saveEndless.empty());
    EXPECT_TRUE(Save::Endless::saveDailyRuns.empty());
    EXPECT_EQ(*Save::Endless::GetSaveEndless(1), (SaveEndless{1, 0, 0, 0}));

    // The first run's records travel with the next save and come back.
    Save::Endless::GetSaveEndless(1)->bestScore = 77;
    Save::Endless::GetSaveDailyRun(20261225)->counted = true;
    ASSERT_TRUE(Save::SaveData().committed);
    Restart();
    EXPECT_EQ(Snapshot::Take(), progress);
    EXPECT_EQ(Save::Endless::GetSaveEndless(1)->bestScore, 77);
    EXPECT_TRUE(Save::Endless::GetSaveDailyRun(20261225)->counted);
}

}  // namespace
}  // namespace save_test
