#pragma once

#include "save/SaveRecords.h"
#include "tables/TableRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The player's saved state. Records are held by shared pointer: the runtime records (Data) share
// them, so a change made there is what the next SaveData writes. Every bound field is kept twice:
// as JSON text in the settings store under its storage key, and as a binary file
// "{dataDir}/data/{key}.data".
namespace Save {

// How a field is stored: its storage key, and whether it travels in the cloud payload.
struct SaveLoadObject {
    const char* key;
    bool cloudSaveLoad;
};

template <class T>
using SaveList = std::vector<std::shared_ptr<T>>;

// Find-or-create lookups scan their list in order and return the first record with the key; when
// there is none they append a new record and return it.
struct Background {
    static inline SaveList<SaveBackground> saveBackgrounds;
    static std::shared_ptr<SaveBackground> GetSaveBackground(const TableBackground& row);
};
struct Ball {
    static inline SaveList<SaveBall> saveBalls;
    static std::shared_ptr<SaveBall> GetSaveBall(int index);
};
struct DailyBonus {
    static inline std::shared_ptr<SaveDailyBonus> saveDailyBonus = std::make_shared<SaveDailyBonus>();
};
struct DailyFree {
    static inline std::shared_ptr<SaveDailyFree> saveDailyFree = std::make_shared<SaveDailyFree>();
};
struct Inhouse {
    static inline SaveList<SaveInhouse> saveInhouses;
    static std::shared_ptr<SaveInhouse> GetSaveInhouse(int index);
};
struct Item {
    static inline SaveList<SaveItem> itemSaves;
    static inline SaveList<SaveStartItem> saveStartItems;
    static std::shared_ptr<SaveItem> GetSaveItem(const TableItem& row);
    static std::shared_ptr<SaveStartItem> GetSaveStartItem(const TableStartItem& row);
};
struct Level {
    static inline SaveList<SaveLevel> levels;
    static std::shared_ptr<SaveLevel> GetSaveLevel(int level);
};
struct Pass {
    static inline SaveList<SavePass> savePasses;
    static std::shared_ptr<SavePass> GetSavePass(int index);
};
struct PlayTime {
    static inline SaveList<SavePlayTime> savePlayTimes;
    static std::shared_ptr<SavePlayTime> GetSavePlayTime(int index);
};
struct Setting {
    static inline std::shared_ptr<SaveSetting> saveSetting = std::make_shared<SaveSetting>();
};
struct UserData {
    static inline std::shared_ptr<SaveUserData> userSave = std::make_shared<SaveUserData>();
    static inline std::shared_ptr<SaveLocalUserData> localUserData = std::make_shared<SaveLocalUserData>();
};

// Calls f(binding, field) for every bound field in declaration order, the order of loading,
// saving and of the cloud payload.
template <class F>
void ForEachBinding(F&& f) {
    f(SaveLoadObject{"Background", true}, Background::saveBackgrounds);
    f(SaveLoadObject{"ball", true}, Ball::saveBalls);
    f(SaveLoadObject{"dailyBonus", false}, DailyBonus::saveDailyBonus);
    f(SaveLoadObject{"dailyFree", true}, DailyFree::saveDailyFree);
    f(SaveLoadObject{"inhouse", true}, Inhouse::saveInhouses);
    f(SaveLoadObject{"item", true}, Item::itemSaves);
    f(SaveLoadObject{"startItem", true}, Item::saveStartItems);
    f(SaveLoadObject{"level", true}, Level::levels);
    f(SaveLoadObject{"pass", true}, Pass::savePasses);
    f(SaveLoadObject{"playTime", true}, PlayTime::savePlayTimes);
    f(SaveLoadObject{"setting", false}, Setting::saveSetting);
    f(SaveLoadObject{"userData", true}, UserData::userSave);
    f(SaveLoadObject{"localUserData", false}, UserData::localUserData);
}

// Reads every bound field: the binary file, else the settings-store entry, else a new value (an
// empty list, or one record with its new values). The files are trusted only while they are the
// last whole save (see SaveManifest.h); otherwise the settings store, which is written in one
// piece, is read first and the files are the fallback. Loading writes nothing but leftovers'
// cleanup and a ".damaged" copy of a file that cannot be read.
void LoadData();
// Writes every bound field to the settings store with the save's number ("saveGeneration") and
// flushes it, then writes every file and the manifest. Each write is atomic; a failed one is
// logged and the others still run.
void SaveData();

// The device language code ("ko", "ko_KR.UTF-8") for a new SaveSetting. Reads LC_ALL,
// LC_MESSAGES, LANG by default; the native bridge installs its own. Empty restores the default.
void SetDeviceLanguageSource(std::function<std::string()> source);
std::string DeviceLanguage();

// The save moments besides a level clear (which calls SaveData itself).
void OnApplicationPause(bool paused);
void OnApplicationQuit();

// The cloud payload: a Dictionary<string, object> from storage key to the current value of every
// field marked for the cloud, in MS-NRBF.
std::vector<std::uint8_t> GetCloudSaveData();
// Replaces every marked field whose key the payload holds. A payload that is not such a map, or
// one whose value for a key is not of that field's type, is ignored as a whole (false).
bool LoadCloud(std::span<const std::uint8_t> bytes);

// "{dataDir}/data/{key}.data".
std::string GetFilePath(std::string_view key);

// Every field back to a new value (tests rebuild from scratch). The device language source is kept.
void Clear();

}  // namespace Save
