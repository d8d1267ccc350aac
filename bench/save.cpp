// Time of a whole save and load of a player with every level of the game played.
#include "save/Save.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "tables/ConstData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class PlayerFolder {
public:
    PlayerFolder() {
        m_path =
            std::filesystem::temp_directory_path() / ("plinkora-bench-save-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        engine::DataDir::Set(m_path);
        engine::SettingsStore::Instance().Open(m_path / "settings.json");
        Save::SetDeviceLanguageSource([] { return std::string("en"); });
        Fill();
    }
    ~PlayerFolder() {
        engine::SettingsStore::Instance().Open({});
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    static void Fill() {
        Save::Clear();
        for (int i = 0; i < ConstData::levelCount; ++i) {
            auto level = Save::Level::GetSaveLevel(i + 1);
            level->star = i % 4;
            level->state = i < ConstData::levelCount - 1 ? LOCK_STATE::COMPLETE : LOCK_STATE::OPEN;
        }
        for (int i = 0; i < 40; ++i) {
            Save::Ball::GetSaveBall(i)->state = BALL_STATE::GET;
            Save::Background::GetSaveBackground(TableBackground{i, i * 10});
            Save::Pass::GetSavePass(i)->getFree = true;
        }
        for (int i = 0; i < 10; ++i) {
            Save::PlayTime::GetSavePlayTime(i);
        }
        Save::UserData::userSave->gem = 123456;
    }
    std::filesystem::path m_path;
};

void BM_SaveData(benchmark::State& state) {
    PlayerFolder folder;
    for (auto _ : state) {
        Save::SaveData();
    }
}
// Mostly waiting for the disk (fsync per file): wall time is what the player feels.
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond)->UseRealTime();

// Files first, as at every start.
void BM_LoadData(benchmark::State& state) {
    PlayerFolder folder;
    Save::SaveData();
    for (auto _ : state) {
        Save::LoadData();
        benchmark::DoNotOptimize(Save::Level::levels.data());
    }
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);

// The settings copy, as after a save that was cut short.
void BM_LoadDataFromSettingsCopy(benchmark::State& state) {
    PlayerFolder folder;
    Save::SaveData();
    std::filesystem::remove(Save::GetFilePath("level"));
    engine::LogCapture quiet;  // one warning per load about the missing file
    for (auto _ : state) {
        Save::LoadData();
        benchmark::DoNotOptimize(Save::Level::levels.data());
    }
}
BENCHMARK(BM_LoadDataFromSettingsCopy)->Unit(benchmark::kMillisecond);

}  // namespace
