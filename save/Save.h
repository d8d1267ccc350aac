#pragma once

#include "save/SaveRecords.h"
#include "tables/TableRecords.h"

#include <cstddef>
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
struct Endless {
    static inline SaveList<SaveEndless> saveEndless;
    static inline SaveList<SaveDailyRun> saveDailyRuns;
    static std::shared_ptr<SaveEndless> GetSaveEndless(int mode);
    static std::shared_ptr<SaveDailyRun> GetSaveDailyRun(int date);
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
    f(SaveLoadObject{"endless", false}, Endless::saveEndless);
    f(SaveLoadObject{"dailyRun", false}, Endless::saveDailyRuns);
}

// What a load found: one line (path and reason) per file that is there but could not be read.
// While there is one, the run is read-only: SaveData writes nothing, so no file the player owns
// is replaced by a new game.
struct LoadResult {
    std::vector<std::string> unreadable;
    bool ok() const { return unreadable.empty(); }
};

// What a save did. `committed`: the record files of this save are the ones the next load reads
// (its manifest was written). `failures`: one line per failed step; empty when all went well.
struct SaveResult {
    bool ok = true;
    bool committed = false;
    std::vector<std::string> failures;
};

// Reads every bound field: the binary file, else the settings-store entry, else a new value (an
// empty list, or one record with its new values). The files are trusted while they are what the
// manifest of the last committed save lists; the settings store (written in one piece, with the
// save's number) is read first when it is newer than that. A save cut short after its manifest
// is finished here. Loading writes nothing else but leftovers' cleanup and ".damaged" copies of
// files that cannot be used; stored values out of their range are replaced, one log line each.
LoadResult LoadData();
// Writes every bound field to the settings store with the save's number ("saveGeneration") and
// flushes it, then stages the record files whose bytes differ from what their files hold, commits
// with the manifest (which lists every file) and moves the staged files into place. A save that
// changes nothing writes nothing. Every write is checked; the manifest is written only when every
// file of the save is whole.
SaveResult SaveData();

// The result of the last SaveData of this run (ok while none ran).
const SaveResult& LastSaveResult();
// Called after every save that failed (the game shows a short notice); empty removes it.
void SetSaveFailedListener(std::function<void(const SaveResult&)> listener);

// The save's record files and manifest that are there but cannot be read (path and reason), for
// a check before the game starts (the settings file is the store's own).
std::vector<std::string> CheckReadable();

// The largest cloud payload taken.
inline constexpr std::size_t kMaxCloudBytes = std::size_t{16} << 20;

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
