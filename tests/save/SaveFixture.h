#pragma once

#include "tests/support/TestWorld.h"

#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/SettingsStore.h"
#include "save/Save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace save_test {

// A value copy of every save field, to compare whole saves.
struct Snapshot {
    std::vector<SaveBackground> backgrounds;
    std::vector<SaveBall> balls;
    SaveDailyBonus dailyBonus;
    SaveDailyFree dailyFree;
    std::vector<SaveInhouse> inhouses;
    std::vector<SaveItem> items;
    std::vector<SaveStartItem> startItems;
    std::vector<SaveLevel> levels;
    std::vector<SavePass> passes;
    std::vector<SavePlayTime> playTimes;
    SaveSetting setting;
    SaveUserData user;
    SaveLocalUserData local;
    bool operator==(const Snapshot&) const = default;

    static Snapshot Take();
    // `count` entries in every list; every field differs from one generation to the next.
    static Snapshot Make(int count, int generation);
    void Apply() const;
};
void PrintTo(const Snapshot& s, std::ostream* os);

inline constexpr int kTestOffsetMinutes = 9 * 60;

// A fresh player folder and settings store for each test; Restart reads them back as a new run of
// the game would.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings store read again from its file and the save loaded from scratch.
    void Restart();
    std::filesystem::path DataFile(const std::string& key) const { return Save::GetFilePath(key); }
    std::filesystem::path StoreFile() const { return m_root / "settings.json"; }
    // Moves the player folder (and its settings store) elsewhere.
    void UseFolder(const std::filesystem::path& root);
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

    testing_support::TempDir m_dir;
    std::filesystem::path m_root;
};

}  // namespace save_test
