// Time of a save and a load of a player with every level of the game played.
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

// What a level clear changes: the level's stars and state, and the player's gems and clears.
void ClearOneLevel(int n) {
    auto& level = *Save::Level::levels[static_cast<std::size_t>(n) % Save::Level::levels.size()];
    level.star = (level.star + 1) % 4;
    level.state = LOCK_STATE::COMPLETE;
    Save::UserData::userSave->gem += 20;
    Save::UserData::userSave->clearLevel += 1;
}

// Every record changed: the first save after a cloud restore or a new install.
void ChangeEverything(int n) {
    ClearOneLevel(n);
    for (auto& ball : Save::Ball::saveBalls) {
        ball->isSelect = !ball->isSelect;
    }
    for (auto& bg : Save::Background::saveBackgrounds) {
        bg->isOpen = !bg->isOpen;
    }
    for (auto& level : Save::Level::levels) {
        level->enableAdsSplash = !level->enableAdsSplash;
    }
    for (auto& pass : Save::Pass::savePasses) {
        pass->getPremium = !pass->getPremium;
    }
    for (auto& time : Save::PlayTime::savePlayTimes) {
        time->state = time->state == REWARD_STATE::WAIT ? REWARD_STATE::COMPLETE : REWARD_STATE::WAIT;
    }
    Save::DailyBonus::saveDailyBonus->nextReward = n;
    Save::DailyFree::saveDailyFree->rewardCount = n;
    Save::Setting::saveSetting->EnableSound = !Save::Setting::saveSetting->EnableSound;
    Save::UserData::localUserData->isShowReviewPopup = !Save::UserData::localUserData->isShowReviewPopup;
}

// Mostly waiting for the disk (its syncs): wall time is what the player feels.
void BM_SaveAfterLevelClear(benchmark::State& state) {
    PlayerFolder folder;
    Save::SaveData();
    int n = 0;
    for (auto _ : state) {
        ClearOneLevel(n++);
        Save::SaveData();
    }
}
BENCHMARK(BM_SaveAfterLevelClear)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pause right after a save: nothing changed.
void BM_SaveUnchanged(benchmark::State& state) {
    PlayerFolder folder;
    Save::SaveData();
    for (auto _ : state) {
        Save::SaveData();
    }
}
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveEverythingChanged(benchmark::State& state) {
    PlayerFolder folder;
    Save::SaveData();
    int n = 0;
    for (auto _ : state) {
        ChangeEverything(n++);
        Save::SaveData();
    }
}
BENCHMARK(BM_SaveEverythingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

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
