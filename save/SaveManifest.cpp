/*
 * Keeps one size and hash per save file and turns them, with the save's number, into JSON and
 * back. Set fills the entries while a save is written, and Text serialises them. On load, Read
 * passes the file to FromText, and Matches then checks each file's bytes against its entry.
 * Parsing is all or nothing: one malformed entry rejects the whole manifest.
 */
#include "save/SaveManifest.h"

#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"

#include <cinttypes>
#include <cstdio>

namespace Save {
namespace {
constexpr int kVersion = 1;

// Zero padding gives the 16 digits FromHex insists on: 255 becomes "00000000000000ff". The
// buffer's 17th byte is the terminator.
std::string Hex(std::uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, v);
    return buffer;
}

// Accepts just the form Hex writes, so upper-case digits or a shorter text give nothing. Sixteen
// digits of 4 bits fill the 64-bit value exactly, so the shift loses nothing.
std::optional<std::uint64_t> FromHex(const std::string& text) {
    if (text.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t v = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        v = v << 4 | static_cast<std::uint64_t>(digit);
    }
    return v;
}
}  // namespace

std::filesystem::path SaveManifest::Path() {
    return engine::DataDir::Path() / "data" / "manifest.json";
}

std::uint64_t SaveManifest::Hash(std::string_view bytes) {
    // FNV-1a: enough to tell two saves apart, not meant to resist tampering.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : bytes) {
        // Without the cast, a byte from 0x80 up would sign-extend where char is signed, and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

void SaveManifest::Set(std::string_view key, std::string_view bytes) {
    m_entries[std::string(key)] = Entry{bytes.size(), Hash(bytes)};
}

bool SaveManifest::Matches(std::string_view key, const std::optional<std::string>& bytes) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return !bytes.has_value();
    }
    // A listed file that is missing is a mismatch. Comparing sizes first avoids hashing a file
    // whose length already differs.
    return bytes && bytes->size() == it->second.size && Hash(*bytes) == it->second.hash;
}

std::string SaveManifest::Text() const {
    engine::json::Value doc = engine::json::Value::object();
    doc["version"] = kVersion;
    doc["generation"] = m_generation;
    engine::json::Value& files = doc["files"] = engine::json::Value::object();
    for (const auto& [key, entry] : m_entries) {
        files[key] = {{"size", entry.size}, {"hash", Hex(entry.hash)}};
    }
    return engine::json::Dump(doc, 1);
}

std::optional<SaveManifest> SaveManifest::Read() {
    auto text = engine::io::ReadFile(Path());
    if (!text) {
        return std::nullopt;
    }
    return FromText(*text);
}

std::optional<SaveManifest> SaveManifest::FromText(std::string_view text) {
    auto doc = engine::json::Parse(text);
    // The order matters: each test guards the access after it.
    if (!doc || !doc->is_object() || !doc->contains("version") || (*doc)["version"] != kVersion ||
        !doc->contains("files") || !(*doc)["files"].is_object()) {
        return std::nullopt;
    }
    SaveManifest manifest;
    const auto generation = doc->find("generation");
    if (generation == doc->end() || !generation->is_number_integer()) {
        return std::nullopt;
    }
    manifest.m_generation = generation->get<std::int64_t>();
    for (auto it = (*doc)["files"].begin(); it != (*doc)["files"].end(); ++it) {
        const auto& entry = it.value();
        // The unsigned test turns away negative and fractional sizes before the conversion.
        if (!entry.is_object() || !entry.contains("size") || !entry["size"].is_number_unsigned() ||
            !entry.contains("hash") || !entry["hash"].is_string()) {
            return std::nullopt;
        }
        auto hash = FromHex(entry["hash"].get<std::string>());
        if (!hash) {
            return std::nullopt;
        }
        manifest.m_entries[it.key()] = Entry{entry["size"].get<std::uint64_t>(), *hash};
    }
    return manifest;
}

}  // namespace Save
