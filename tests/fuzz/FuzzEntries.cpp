#include "tests/fuzz/FuzzEntries.h"

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"
#include "engine/io/Nrbf.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "field/MapValidator.h"
#include "ingame/TableMap.h"
#include "ingame/IngameData.h"
#include "round/SceneGameBoot.h"
#include "round/SceneGameSim.h"
#include "save/JsonCodec.h"
#include "save/Save.h"
#include "save/SaveBinary.h"
#include "save/SaveCheck.h"
#include "tables/Table.h"

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {
namespace {

std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}
std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

void Require(bool promise) {
    if (!promise) {
        std::abort();
    }
}

// Log lines are what bad input makes; they are not findings.
void Quiet() {
    static const bool once = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

// One scratch player folder per process, removed at exit.
const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        auto base =
            std::filesystem::temp_directory_path(ec) / ("plinkora-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base, ec);
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(Scratch(), e);
        });
        return base;
    }();
    return dir;
}

void UseTables() {
    static const bool once = [] {
        engine::Resources::SetRoots({PLINKORA_SOURCE_ASSETS});
        Table::LoadAll();
        return true;
    }();
    (void)once;
}

// A decoded value encodes and decodes to itself; its settings-copy text reads back the same.
template <class Field>
void RoundTrip(std::string_view key, std::span<const std::uint8_t> bytes) {
    auto value = SaveBinary::Decode<Field>(bytes);
    if (!value) {
        return;
    }
    Save::CheckRanges(key, *value);
    const auto again = SaveBinary::Encode(*value);
    Require(!again.empty());
    auto back = SaveBinary::Decode<Field>(again);
    Require(back.has_value());
    Require(Util::JsonCodec::SerializeObject(*back) == Util::JsonCodec::SerializeObject(*value));
}

template <class T>
void JsonRoundTrip(std::string_view key, const std::string& text) {
    auto doc = engine::json::Parse(text);
    if (!doc) {
        return;
    }
    auto record = Save::RecordFromJson<T>(key, *doc);
    if (!record) {
        return;
    }
    Save::CheckRanges(key, *record);
    const std::string once = Util::JsonCodec::SerializeObject(record);
    auto again = Save::RecordFromJson<T>(key, *engine::json::Parse(once));
    Require(again && Util::JsonCodec::SerializeObject(again) == once);
}

std::string SaveText() {
    std::string all;
    Save::ForEachBinding(
        [&](Save::SaveLoadObject, const auto& field) { all += Util::JsonCodec::SerializeObject(field); });
    return all;
}

}  // namespace

int NrbfReader(const std::uint8_t* data, std::size_t size) {
    using namespace engine::nrbf;
    std::optional<Value> graph = Read(Bytes(data, size));
    if (!graph) {
        return 0;
    }
    std::string error;
    const std::vector<std::uint8_t> bytes = Write(*graph, &error);
    if (bytes.empty()) {
        return 0;  // the reader takes a few layouts the writer will not make, e.g. deeper struct nesting
    }
    std::optional<Value> again = Read(bytes, &error);
    // A rewrite can be far shorter than its input (null runs packed), so the memory cap may bite.
    if (!again && error == "too large for its input") {
        return 0;
    }
    Require(again && DeepEqual(*graph, *again));
    return 0;
}

// The first byte picks the record; the rest is its binary file, and also its settings-copy text.
int RecordDecoders(const std::uint8_t* data, std::size_t size) {
    Quiet();
    if (size == 0) {
        return 0;
    }
    const auto rest = Bytes(data + 1, size - 1);
    const std::string text = Text(data + 1, size - 1);
    int pick = data[0] % 13;
    Save::ForEachBinding([&](Save::SaveLoadObject binding, auto& field) {
        if (pick-- != 0) {
            return;
        }
        using Field = std::decay_t<decltype(field)>;
        RoundTrip<Field>(binding.key, rest);
        if constexpr (requires { typename Field::element_type; }) {
            JsonRoundTrip<typename Field::element_type>(binding.key, text);
        } else {
            JsonRoundTrip<typename Field::value_type::element_type>(binding.key, text);
        }
    });
    return 0;
}

// A settings file as a player's folder may hold it: the boot loads it, saves, and a second start
// reads back exactly what was saved.
int SettingsBootSave(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const std::filesystem::path dir = Scratch() / "boot";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    Require(engine::io::WriteFileAtomic(dir / "settings.json", Text(data, size)));
    engine::DataDir::Set(dir);
    engine::SettingsStore::Instance().Open(dir / "settings.json");
    Save::Clear();
    Save::LoadData();
    Require(Save::SaveData().ok);
    const std::string saved = SaveText();
    engine::SettingsStore::Instance().Open(dir / "settings.json");
    Save::Clear();
    Require(Save::LoadData().ok());
    Require(SaveText() == saved);
    return 0;
}

// A cloud payload restores whole or not at all; what it restored travels again unchanged.
int CloudRestore(const std::uint8_t* data, std::size_t size) {
    Quiet();
    Save::Clear();
    if (!Save::LoadCloud(Bytes(data, size))) {
        return 0;
    }
    const std::string restored = SaveText();
    const auto payload = Save::GetCloudSaveData();
    Require(!payload.empty());
    Save::Clear();
    Require(Save::LoadCloud(payload));
    Require(SaveText() == restored);
    return 0;
}

int MapValidate(const std::uint8_t* data, std::size_t size) {
    Quiet();
    MapValidator validator(PLINKORA_SOURCE_ASSETS);
    validator.CheckMapText("m.json", 7, Text(data, size));
    return 0;
}

// A map file as the scenario runner reads it, then laid out as the field of an attempt.
int SimMapField(const std::uint8_t* data, std::size_t size) {
    Quiet();
    UseTables();
    const std::filesystem::path file = Scratch() / "map.json";
    Require(engine::io::WriteFileAtomic(file, Text(data, size)));
    std::string error;
    auto map = SceneGameBoot::LoadMapFile(file, error);
    if (map) {
        Controller::Ingame::SetBlockData(*map);
    }
    return 0;
}

int SimScript(const std::uint8_t* data, std::size_t size) {
    Quiet();
    std::string error;
    (void)SceneGameSim::Parse(Text(data, size), Scratch() / "script.json", error);
    return 0;
}

}  // namespace fuzz
