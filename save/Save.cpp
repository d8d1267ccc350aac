#include "save/Save.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/Nrbf.h"
#include "engine/io/SettingsStore.h"
#include "save/JsonCodec.h"
#include "save/SaveBinary.h"
#include "save/SaveManifest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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
    auto list = Util::JsonCodec::DeserializeObject<SaveList<T>>(text);
    if (!list) {
        return false;
    }
    // Entries that are not records are dropped; the lookups recreate what the tables need.
    const auto before = list->size();
    std::erase(*list, nullptr);
    if (list->size() != before) {
        engine::Log::Warning(
            engine::Format("save entry \"{0}\": {1} entries that are not records were skipped", key,
                           static_cast<int>(before - list->size())));
    }
    field = std::move(*list);
    return true;
}
template <class T>
bool FromJson(std::string_view, std::string_view text, std::shared_ptr<T>& field) {
    auto record = Util::JsonCodec::DeserializeObject<std::shared_ptr<T>>(text);
    if (!record || !*record) {
        return false;
    }
    field = std::move(*record);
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
    ForEachBinding(
        [&](SaveLoadObject binding, auto&) { prefixes.push_back(std::string(binding.key) + ".data.tmp."); });
    RemoveStaleTemporaries(DataFolder(), prefixes);
    const std::filesystem::path& store = engine::SettingsStore::Instance().file();
    if (!store.empty()) {
        RemoveStaleTemporaries(store.parent_path(), {store.filename().string() + ".tmp."});
    }
}

// Keeps a copy of a file that could not be read, before the next save replaces it.
void KeepAside(const std::string& path, std::string_view bytes) {
    engine::io::WriteFileAtomic(path + ".damaged", bytes);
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

void LoadData() {
    engine::io::EnsureDirectory(DataFolder());
    RemoveStaleTemporaries();
    auto& store = engine::SettingsStore::Instance();

    // The files count as one save only when they hold what the last finished save wrote. Without
    // a manifest (files of an older install) each file is taken on its own.
    std::vector<std::pair<std::string, std::optional<std::string>>> files;
    ForEachBinding([&](SaveLoadObject binding, auto&) {
        files.emplace_back(binding.key, engine::io::ReadFile(GetFilePath(binding.key)));
    });
    const std::int64_t storeGeneration = store.GetInt(kGenerationKey, 0);
    g_generation = storeGeneration;
    bool trustFiles = true;
    std::error_code ec;
    if (std::filesystem::exists(SaveManifest::Path(), ec)) {
        auto manifest = SaveManifest::Read();
        if (manifest) {
            g_generation = std::max(g_generation, manifest->generation());
        }
        // A settings copy newer than the files is a save cut short after the store was written.
        trustFiles = manifest && manifest->generation() >= storeGeneration &&
                     std::all_of(files.begin(), files.end(), [&](const auto& file) {
                         return manifest->Matches(file.first, file.second);
                     });
        if (!trustFiles) {
            engine::Log::Warning("save files are not the last whole save; reading the settings copy first");
        }
    }

    std::size_t i = 0;
    ForEachBinding([&](SaveLoadObject binding, auto& field) {
        using Field = std::decay_t<decltype(field)>;
        const std::optional<std::string>& bytes = files[i++].second;
        const std::string path = GetFilePath(binding.key);

        auto fromFile = [&] {
            if (!bytes || bytes->empty()) {
                return false;
            }
            std::string error;
            auto value = SaveBinary::Decode<Field>(AsBytes(*bytes), &error);
            if (!value) {
                engine::Log::Warning("save file " + path + " cannot be read (" + error + ")");
                KeepAside(path, *bytes);
                return false;
            }
            field = std::move(*value);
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
        const bool loaded = trustFiles ? (fromFile() || fromStore()) : (fromStore() || fromFile());
        if (!loaded) {
            MakeNew(field);
        }
    });
}

void SaveData() {
    auto& store = engine::SettingsStore::Instance();
    const std::int64_t generation = ++g_generation;
    store.SetInt(kGenerationKey, generation);
    std::vector<std::pair<std::string, std::string>> files;
    ForEachBinding([&](SaveLoadObject binding, const auto& field) {
        store.SetString(binding.key, Util::JsonCodec::SerializeObject(field));
        std::string error;
        auto bytes = SaveBinary::Encode(field, &error);
        if (bytes.empty()) {
            engine::Log::Error(engine::Format("save \"{0}\" cannot be encoded: {1}", binding.key, error));
            return;
        }
        files.emplace_back(binding.key, std::string(bytes.begin(), bytes.end()));
    });
    // The store goes first: it is written in one piece, so it is the copy to trust when the files
    // below are cut short.
    if (!store.Flush()) {
        engine::Log::Warning("settings copy of the save was not written; writing the save files");
    }
    SaveManifest manifest;
    manifest.SetGeneration(generation);
    for (const auto& [key, bytes] : files) {
        manifest.Set(key, bytes);
        engine::io::WriteFileAtomic(GetFilePath(key), bytes);  // a failure is logged there
    }
    manifest.Write();
}

void OnApplicationPause(bool paused) {
    if (paused) {
        SaveData();
    }
}

void OnApplicationQuit() {
    SaveData();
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
    std::string error;
    auto root = engine::nrbf::Read(bytes, &error);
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
    ForEachBinding([](SaveLoadObject, auto& field) { Reset(field); });
}

}  // namespace Save
