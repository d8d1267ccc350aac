#include "save/Save.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/Nrbf.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/WriteBatch.h"
#include "save/JsonCodec.h"
#include "save/SaveBinary.h"
#include "save/SaveCheck.h"
#include "save/SaveManifest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

namespace Save {
namespace {

std::function<std::string()>& LanguageSource() {
    static std::function<std::string()> source;
    return source;
}

// The number of the last save, kept in the settings copy and in the file manifest alike.
constexpr const char* kGenerationKey = "saveGeneration";
std::int64_t g_generation = 0;

std::filesystem::path DataFolder() {
    return engine::DataDir::Path() / "data";
}

template <class T>
std::shared_ptr<T> FindOrCreate(SaveList<T>& list, auto&& matches, auto&& make) {
    for (const auto& record : list) {
        if (record && matches(*record)) {
            return record;
        }
    }
    auto record = std::make_shared<T>(make());
    list.push_back(record);
    return record;
}

// A new value: an empty list, or one record with its new values.
template <class T>
void MakeNew(SaveList<T>& field) {
    field.clear();
}
template <class T>
void MakeNew(std::shared_ptr<T>& field) {
    field = std::make_shared<T>();
}
void MakeNew(std::shared_ptr<SaveSetting>& field) {
    auto setting = std::make_shared<SaveSetting>();
    setting->language = LanguageFromDeviceCode(DeviceLanguage());
    field = std::move(setting);
}

template <class T>
bool FromJson(std::string_view key, std::string_view text, SaveList<T>& field) {
    auto doc = engine::json::Parse(text);
    if (!doc || !doc->is_array() || doc->size() > SaveBinary::kMaxListRecords) {
        return false;
    }
    SaveList<T> list;
    list.reserve(doc->size());
    int skipped = 0;
    for (const auto& element : *doc) {
        if (auto record = RecordFromJson<T>(key, element)) {
            list.push_back(std::move(record));
        } else {
            ++skipped;  // the lookups recreate what the tables need
        }
    }
    if (skipped > 0) {
        engine::Log::Warning(engine::Format(
            "save entry \"{0}\": {1} entries that are not records were skipped", key, skipped));
    }
    field = std::move(list);
    return true;
}
template <class T>
bool FromJson(std::string_view key, std::string_view text, std::shared_ptr<T>& field) {
    auto doc = engine::json::Parse(text);
    auto record = doc ? RecordFromJson<T>(key, *doc) : nullptr;
    if (!record) {
        return false;
    }
    field = std::move(record);
    return true;
}

template <class T>
void Reset(SaveList<T>& field) {
    field.clear();
}
template <class T>
void Reset(std::shared_ptr<T>& field) {
    field = std::make_shared<T>();
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Temporary files of writes that a crash cut short; nothing reads them, and a new write whose
// temporary name (pid and count) meets a leftover would fail.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::vector<std::string>& prefixes) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        return;
    }
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        const bool ours = std::any_of(prefixes.begin(), prefixes.end(),
                                      [&](const std::string& prefix) { return name.starts_with(prefix); });
        if (ours && entry.is_regular_file(ec)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

void RemoveStaleTemporaries() {
    std::vector<std::string> prefixes = {"manifest.json.tmp."};
    ForEachBinding([&](SaveLoadObject binding, auto&) {
        prefixes.push_back(std::string(binding.key) + ".data.tmp.");
        prefixes.push_back(std::string(binding.key) + ".data.next.tmp.");
    });
    RemoveStaleTemporaries(DataFolder(), prefixes);
    const std::filesystem::path& store = engine::SettingsStore::Instance().file();
    if (!store.empty()) {
        RemoveStaleTemporaries(store.parent_path(), {store.filename().string() + ".tmp."});
    }
}

// The staged copy of a record file: written first, moved over the file once the manifest that
// lists it is written.
std::filesystem::path NextPath(std::string_view key) {
    std::filesystem::path path = GetFilePath(key);
    path += ".next";
    return path;
}

// Why the save may not be written in this run (a file that is there could not be read, and
// writing would replace it); empty when it may.
std::vector<std::string>& ReadOnlyReasons() {
    static std::vector<std::string> reasons;
    return reasons;
}

// Records whose committed save still waits in its staged copy (a rename after the manifest
// failed); a save retries them before it stages anything.
std::vector<std::string>& PendingMoves() {
    static std::vector<std::string> keys;
    return keys;
}

// What each record file holds since the last committed save (or the load that read it from one),
// so that a save writes only the records whose bytes differ. A record missing here (read from
// the settings copy, from files of an older install, or never saved) is written whole.
struct OnDisk {
    std::filesystem::path folder;
    std::map<std::string, std::string, std::less<>> bytes;
};
OnDisk& Written() {
    static OnDisk written;
    return written;
}

// True when the record file of `key` already holds `bytes`: the last committed save left them,
// and the file still has their size (a file removed or replaced behind the game's back is
// written again).
bool AlreadyWritten(const std::string& key, const std::string& bytes) {
    const OnDisk& written = Written();
    auto it = written.bytes.find(key);
    if (written.folder != DataFolder() || it == written.bytes.end() || it->second != bytes) {
        return false;
    }
    if (std::find(PendingMoves().begin(), PendingMoves().end(), key) != PendingMoves().end()) {
        return true;  // in its staged copy, moved before anything is staged
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(GetFilePath(key), ec);
    return !ec && size == bytes.size();
}

SaveResult& LastResult() {
    static SaveResult result;
    return result;
}

std::function<void(const SaveResult&)>& FailedListener() {
    static std::function<void(const SaveResult&)> listener;
    return listener;
}

// Every way out of SaveData passes here.
SaveResult Finish(SaveResult result) {
    LastResult() = result;
    if (!result.ok && FailedListener()) {
        FailedListener()(result);
    }
    return result;
}

// Moves staged copies of a committed save into place; one folder sync makes the moves durable.
bool FinishPendingMoves(SaveResult& result) {
    auto& pending = PendingMoves();
    if (pending.empty()) {
        return true;
    }
    std::erase_if(pending, [](const std::string& key) {
        return engine::io::RenameFile(NextPath(key), GetFilePath(key));
    });
    std::string error;
    if (!engine::io::SyncFolder(DataFolder(), &error)) {
        result.ok = false;  // the moves are done, only their durability is in doubt
        result.failures.push_back(std::move(error));
    }
    return pending.empty();
}

}  // namespace

std::shared_ptr<SaveBackground> Background::GetSaveBackground(const TableBackground& row) {
    return FindOrCreate(
        saveBackgrounds, [&](const SaveBackground& s) { return s.index == row.index; },
        [&] {
            return SaveBackground{row.index, row.open_level == 0};
        });
}

std::shared_ptr<SaveBall> Ball::GetSaveBall(int index) {
    return FindOrCreate(
        saveBalls, [&](const SaveBall& s) { return s.index == index; },
        [&] {
            return SaveBall{index, BALL_STATE::CLOSE, false};
        });
}

std::shared_ptr<SaveInhouse> Inhouse::GetSaveInhouse(int index) {
    return FindOrCreate(
        saveInhouses, [&](const SaveInhouse& s) { return s.index == index; },
        [&] {
            return SaveInhouse{index, false};
        });
}

std::shared_ptr<SaveItem> Item::GetSaveItem(const TableItem& row) {
    return FindOrCreate(
        itemSaves, [&](const SaveItem& s) { return s.index == row.index; },
        [&] {
            return SaveItem{row.index, LOCK_STATE::CLOSE, row.count, 0};
        });
}

std::shared_ptr<SaveStartItem> Item::GetSaveStartItem(const TableStartItem& row) {
    return FindOrCreate(
        saveStartItems, [&](const SaveStartItem& s) { return s.index == row.index; },
        [&] {
            return SaveStartItem{row.index, LOCK_STATE::CLOSE, row.count, 0};
        });
}

std::shared_ptr<SaveLevel> Level::GetSaveLevel(int level) {
    return FindOrCreate(
        levels, [&](const SaveLevel& s) { return s.level == level; },
        [&] {
            return SaveLevel{level, 0, LOCK_STATE::CLOSE, false};
        });
}

std::shared_ptr<SavePass> Pass::GetSavePass(int index) {
    return FindOrCreate(
        savePasses, [&](const SavePass& s) { return s.index == index; },
        [&] {
            return SavePass{index, false, false};
        });
}

std::shared_ptr<SavePlayTime> PlayTime::GetSavePlayTime(int index) {
    return FindOrCreate(
        savePlayTimes, [&](const SavePlayTime& s) { return s.index == index; },
        [&] {
            return SavePlayTime{index, REWARD_STATE::WAIT};
        });
}

std::shared_ptr<SaveEndless> Endless::GetSaveEndless(int mode) {
    return FindOrCreate(
        saveEndless, [&](const SaveEndless& s) { return s.mode == mode; },
        [&] {
            return SaveEndless{mode, 0, 0, 0};
        });
}

std::shared_ptr<SaveDailyRun> Endless::GetSaveDailyRun(int date) {
    return FindOrCreate(
        saveDailyRuns, [&](const SaveDailyRun& s) { return s.date == date; },
        [&] {
            return SaveDailyRun{date, 0, 0, false};
        });
}

std::string GetFilePath(std::string_view key) {
    return engine::Format("{0}/data/{1}.data", engine::DataDir::Path().string(), key);
}

void SetDeviceLanguageSource(std::function<std::string()> source) {
    LanguageSource() = std::move(source);
}

std::string DeviceLanguage() {
    if (LanguageSource()) {
        return LanguageSource()();
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::vector<std::string> CheckReadable() {
    std::vector<std::string> lines;
    std::vector<std::filesystem::path> paths = {SaveManifest::Path()};
    ForEachBinding([&](SaveLoadObject binding, auto&) {
        paths.emplace_back(GetFilePath(binding.key));
        paths.push_back(NextPath(binding.key));
    });
    for (const auto& path : paths) {
        auto read = engine::io::ReadFileChecked(path, 0);  // opened, not read
        if (read.status == engine::io::ReadResult::Status::Unreadable) {
            lines.push_back(read.error);
        }
    }
    return lines;
}

LoadResult LoadData() {
    LoadResult result;
    ReadOnlyReasons().clear();
    PendingMoves().clear();
    Written() = OnDisk{DataFolder(), {}};
    engine::io::EnsureDirectory(DataFolder());
    RemoveStaleTemporaries();
    auto& store = engine::SettingsStore::Instance();
    auto unreadable = [&](const std::string& line) {
        engine::Log::Error("save file cannot be read (" + line +
                           "); nothing is saved in this run, so it is not written over");
        result.unreadable.push_back(line);
    };
    if (!store.readError().empty()) {
        result.unreadable.push_back(store.readError());  // SettingsStore::Open said so already
    }

    struct File {
        std::string key;
        std::optional<std::string> bytes;  // what the record file holds, or its staged copy
        std::string path;
        bool matches = false;  // it is what the manifest lists
        bool staged = false;   // the bytes are the staged copy, to be moved over the file
        bool blocked = false;  // there but unreadable: the record keeps its new value
    };
    auto readOne = [&](const std::filesystem::path& path, bool& blocked) -> std::optional<std::string> {
        auto read = engine::io::ReadFileChecked(path, SaveBinary::kMaxFileBytes);
        switch (read.status) {
            case engine::io::ReadResult::Status::Ok:
                return std::move(read.bytes);
            case engine::io::ReadResult::Status::Absent:
                return std::nullopt;
            case engine::io::ReadResult::Status::TooLarge:
                engine::Log::Warning("save file " + read.error + "; kept aside as damaged");
                engine::io::KeepDamagedCopy(path);
                return std::nullopt;
            case engine::io::ReadResult::Status::Unreadable:
                break;
        }
        unreadable(read.error);
        blocked = true;
        return std::nullopt;
    };

    // The manifest names the last committed save; without one (files of an older install, or a
    // folder never saved) each file is taken on its own.
    bool manifestBlocked = false;
    std::optional<SaveManifest> manifest;
    const bool manifestThere = [&] {
        auto read = engine::io::ReadFileChecked(SaveManifest::Path(), SaveBinary::kMaxFileBytes);
        if (read.status == engine::io::ReadResult::Status::Unreadable) {
            unreadable(read.error);
            manifestBlocked = true;
            return true;
        }
        if (read.status == engine::io::ReadResult::Status::Absent) {
            return false;
        }
        manifest = read.ok() ? SaveManifest::FromText(read.bytes) : std::nullopt;
        return true;
    }();

    std::vector<File> files;
    ForEachBinding([&](SaveLoadObject binding, auto&) {
        File file{binding.key, std::nullopt, GetFilePath(binding.key)};
        file.bytes = readOne(file.path, file.blocked);
        file.matches = manifest && manifest->Matches(file.key, file.bytes);
        // A save cut short after its manifest: the record's new bytes wait in the staged copy.
        bool nextBlocked = false;
        auto next = readOne(NextPath(binding.key), nextBlocked);
        file.blocked = file.blocked || nextBlocked;
        if (manifest && !file.matches && next && manifest->Matches(file.key, next)) {
            file.bytes = std::move(next);
            file.path = NextPath(binding.key).string();
            file.matches = true;
            file.staged = true;
        }
        files.push_back(std::move(file));
    });

    const std::int64_t storeGeneration = store.GetInt(kGenerationKey, 0);
    const std::int64_t fileGeneration = manifest ? manifest->generation() : 0;
    g_generation = std::max(storeGeneration, fileGeneration);
    // Each copy is whole on its own (the settings file is written in one piece, the files count
    // only while they match the manifest); the newer one is read first.
    const bool storeFirst = storeGeneration > fileGeneration;
    const bool legacyFiles = !manifestThere && storeGeneration == 0;
    if (manifestThere && !storeFirst &&
        !std::all_of(files.begin(), files.end(), [](const File& f) { return f.matches; })) {
        engine::Log::Warning("save files are not the last whole save; reading the settings copy first");
    } else if (storeFirst && manifest) {
        engine::Log::Info(engine::Format(
            "the settings copy is newer (save {0}) than the save files (save {1}); reading it first",
            storeGeneration, fileGeneration));
    }

    std::size_t i = 0;
    ForEachBinding([&](SaveLoadObject binding, auto& field) {
        using Field = std::decay_t<decltype(field)>;
        const File& file = files[i++];
        if (file.blocked || manifestBlocked) {
            MakeNew(field);  // read-only run: what is on disk stays as it is
            return;
        }
        // Bytes that are no save of this record are kept aside before the next save replaces them,
        // whichever copy is read.
        std::optional<Field> decoded;
        if (file.bytes && !file.bytes->empty()) {
            std::string error;
            decoded = SaveBinary::Decode<Field>(AsBytes(*file.bytes), &error);
            if (!decoded) {
                engine::Log::Warning("save file " + file.path + " cannot be read (" + error + ")");
                engine::io::KeepDamagedCopy(file.path);
            }
        }
        auto fromFile = [&](bool matching) {
            if (file.matches != matching || !decoded) {
                return false;
            }
            if (matching) {
                Written().bytes[file.key] = *file.bytes;
            }
            field = std::move(*decoded);
            decoded.reset();
            return true;
        };
        auto fromStore = [&] {
            const std::string text = store.GetString(binding.key);
            if (text.empty()) {
                return false;
            }
            if (!FromJson(binding.key, text, field)) {
                engine::Log::Warning(engine::Format("save entry \"{0}\" cannot be read", binding.key));
                return false;
            }
            return true;
        };
        bool loaded = false;
        if (legacyFiles) {
            loaded = fromFile(false) || fromStore();
        } else if (storeFirst) {
            loaded = fromStore() || fromFile(true) || fromFile(false);
        } else {
            // An older copy is read only when the record's file is damaged: better than nothing.
            loaded = fromFile(true) || fromStore() || fromFile(false);
        }
        if (loaded) {
            CheckRanges(binding.key, field);
        } else {
            MakeNew(field);
        }
    });

    if (!result.unreadable.empty()) {
        ReadOnlyReasons() = result.unreadable;
        return result;
    }
    // The staged copies a committed save left: finish its moves; any other is a leftover.
    for (const File& file : files) {
        if (file.staged) {
            engine::Log::Info("finishing the last save: " + file.key);
            if (!engine::io::ReplaceFile(NextPath(file.key), GetFilePath(file.key))) {
                PendingMoves().push_back(file.key);
            }
        } else {
            std::error_code ec;
            std::filesystem::remove(NextPath(file.key), ec);
        }
    }
    return result;
}

const SaveResult& LastSaveResult() {
    return LastResult();
}

void SetSaveFailedListener(std::function<void(const SaveResult&)> listener) {
    FailedListener() = std::move(listener);
}

SaveResult SaveData() {
    SaveResult result;
    auto fail = [&](std::string line) {
        result.ok = false;
        result.failures.push_back(std::move(line));
    };
    if (!ReadOnlyReasons().empty()) {
        fail("nothing saved: " + ReadOnlyReasons().front() + " could not be read at start");
        engine::Log::Error(result.failures.back());
        return Finish(std::move(result));
    }
    auto& store = engine::SettingsStore::Instance();
    struct Record {
        std::string key;
        std::string bytes;
        bool write = false;  // its file does not hold these bytes yet
    };
    std::vector<Record> records;
    bool encoded = true;
    bool anyChange = store.dirty() || !PendingMoves().empty();
    ForEachBinding([&](SaveLoadObject binding, const auto& field) {
        const std::string json = Util::JsonCodec::SerializeObject(field);
        if (!store.HoldsString(binding.key, json)) {
            store.SetString(binding.key, json);
            anyChange = true;
        }
        std::string error;
        auto bytes = SaveBinary::Encode(field, &error);
        if (bytes.empty()) {
            encoded = false;
            anyChange = true;
            fail(engine::Format("save \"{0}\" cannot be encoded: {1}", binding.key, error));
            engine::Log::Error(result.failures.back());
            return;
        }
        Record record{binding.key, std::string(bytes.begin(), bytes.end())};
        record.write = !AlreadyWritten(record.key, record.bytes);
        anyChange = anyChange || record.write;
        records.push_back(std::move(record));
    });
    std::error_code ec;
    if (!anyChange && std::filesystem::is_regular_file(SaveManifest::Path(), ec)) {
        result.committed = true;  // both copies already hold this save
        return Finish(std::move(result));
    }
    const std::int64_t generation = ++g_generation;
    store.SetInt(kGenerationKey, generation);
    // The settings copy is whole on its own: a load reads it first while it is newer than the
    // files, so it may go first.
    if (!store.Flush()) {
        fail("settings copy not written");
    }
    if (!engine::io::EnsureDirectory(DataFolder())) {
        fail("cannot make the folder " + DataFolder().string());
        engine::Log::Error(result.failures.back());
        return Finish(std::move(result));
    }
    if (!FinishPendingMoves(result)) {
        fail("the last save's files could not be moved into place; not staging a new one");
        return Finish(std::move(result));
    }
    // Stage the changed records and the manifest's temporary, sync them (one fdatasync each),
    // commit by renaming the manifest into place, then move the staged files and sync the folder
    // once. Until the manifest is renamed the files of the last committed save are untouched;
    // once it is, a load finishes the moves a failure or a kill left. Unchanged records keep
    // their files, which the new manifest lists as they are.
    SaveManifest manifest;
    manifest.SetGeneration(generation);
    for (const Record& record : records) {
        manifest.Set(record.key, record.bytes);
    }
    const std::filesystem::path manifestTemporary = engine::io::TemporaryPath(SaveManifest::Path());
    bool staged = encoded;
    {
        engine::io::WriteBatch batch;
        std::string error;
        for (const Record& record : records) {
            if (staged && record.write && !batch.Write(NextPath(record.key), record.bytes, &error)) {
                fail(error);
                staged = false;
            }
        }
        if (staged && !batch.Write(manifestTemporary, manifest.Text(), &error)) {
            fail(error);
            staged = false;
        }
        if (staged && !batch.Sync(&error)) {
            fail(error);
            staged = false;
        }
    }
    std::string error;
    if (staged && engine::io::RenameFile(manifestTemporary, SaveManifest::Path(), &error)) {
        result.committed = true;
        OnDisk& written = Written();
        written.folder = DataFolder();
        for (Record& record : records) {
            if (record.write) {
                PendingMoves().push_back(record.key);
            }
            written.bytes[record.key] = std::move(record.bytes);
        }
        if (!FinishPendingMoves(result)) {
            fail("some files of save " + std::to_string(generation) + " wait in their staged copies");
        }
    } else {
        if (staged) {
            fail(error.empty() ? std::string("manifest not written") : error);
        }
        for (const Record& record : records) {
            if (record.write) {
                std::filesystem::remove(NextPath(record.key), ec);  // frees the room they took
            }
        }
        std::filesystem::remove(manifestTemporary, ec);
    }
    if (!result.ok) {
        engine::Log::Warning(engine::Format("save {0} failed ({1}); {2}", generation, result.failures.front(),
                                            result.committed
                                                ? "its files are whole and will be finished at the next start"
                                                : "the last whole save stays on disk"));
    }
    return Finish(std::move(result));
}

void OnApplicationPause(bool paused) {
    if (paused) {
        (void)SaveData();  // logged inside
    }
}

void OnApplicationQuit() {
    (void)SaveData();
}

std::vector<std::uint8_t> GetCloudSaveData() {
    engine::nrbf::DictionaryEntries entries;
    ForEachBinding([&](SaveLoadObject binding, const auto& field) {
        if (binding.cloudSaveLoad) {
            entries.emplace_back(binding.key, SaveBinary::ToValue(field));
        }
    });
    std::string error;
    auto bytes = engine::nrbf::Write(engine::nrbf::MakeStringObjectDictionary(std::move(entries)), &error);
    if (bytes.empty()) {
        engine::Log::Error("cloud save cannot be encoded: " + error);
    }
    return bytes;
}

bool LoadCloud(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxCloudBytes) {
        engine::Log::Warning(
            engine::Format("cloud save ignored: {0} bytes, more than a save holds", bytes.size()));
        return false;
    }
    std::size_t budget = 0;
    ForEachBinding([&](SaveLoadObject binding, auto& field) {
        if (binding.cloudSaveLoad) {
            budget += SaveBinary::Budget<std::decay_t<decltype(field)>>::Bytes();
        }
    });
    std::string error;
    auto root = engine::nrbf::Read(bytes, &error, budget);
    auto entries = root ? engine::nrbf::ReadStringObjectDictionary(*root) : std::nullopt;
    if (!entries) {
        engine::Log::Warning("cloud save ignored: " +
                             (root ? std::string("not a map of save records") : error));
        return false;
    }
    // Everything is decoded before anything is replaced, so a bad value restores nothing.
    std::vector<std::function<void()>> apply;
    std::string bad;
    ForEachBinding([&](SaveLoadObject binding, auto& field) {
        if (!binding.cloudSaveLoad || !bad.empty()) {
            return;
        }
        const engine::nrbf::Value* found = nullptr;
        for (const auto& [key, value] : *entries) {
            if (key == binding.key) {
                if (found != nullptr) {
                    bad = binding.key;  // a map holds a key once
                    return;
                }
                found = &value;
            }
        }
        if (found == nullptr) {
            return;
        }
        using Field = std::decay_t<decltype(field)>;
        Field value{};
        if (!SaveBinary::FromValue(*found, value)) {
            bad = binding.key;
            return;
        }
        CheckRanges(binding.key, value);
        apply.push_back([&field, value = std::move(value)]() mutable { field = std::move(value); });
    });
    if (!bad.empty()) {
        engine::Log::Warning(
            engine::Format("cloud save ignored: \"{0}\" does not hold its save records", bad));
        return false;
    }
    for (auto& step : apply) {
        step();
    }
    return true;
}

void Clear() {
    g_generation = 0;
    LastResult() = SaveResult{};
    ReadOnlyReasons().clear();
    PendingMoves().clear();
    Written() = OnDisk{};
    ForEachBinding([](SaveLoadObject, auto& field) { Reset(field); });
}

}  // namespace Save
