#include "engine/io/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace engine {

SettingsStore& SettingsStore::Instance() {
    static SettingsStore store;
    return store;
}

void SettingsStore::Open(std::filesystem::path file) {
    m_file = std::move(file);
    m_values.clear();
    m_dirty = false;
    m_readError.clear();
    io::ReadResult read = io::ReadFileChecked(m_file, kMaxFileBytes);
    if (read.status == io::ReadResult::Status::Absent) {
        return;  // first start: nothing stored yet
    }
    if (read.status == io::ReadResult::Status::Unreadable) {
        // Not a first start: what is in there is the player's, so it is never written over.
        m_readError = read.error;
        Log::Error("settings file cannot be read (" + read.error + "); it will not be written");
        return;
    }
    nlohmann::json doc = read.ok() ? nlohmann::json::parse(read.bytes, nullptr, false) : nlohmann::json();
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("settings file " + m_file.string() + " is damaged; starting from empty settings");
        io::KeepDamagedCopy(m_file);
        m_dirty = true;
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_number_integer()) {
            m_values[it.key()] = it->get<std::int64_t>();
        } else if (it->is_string()) {
            m_values[it.key()] = it->get<std::string>();
        }
    }
}

bool SettingsStore::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) {
        m_values.erase(it);
        m_dirty = true;
    }
}

void SettingsStore::DeleteAll() {
    m_values.clear();
    m_dirty = true;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(fallback);
    }
    return std::get<std::string>(it->second);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    m_values[std::string(key)] = std::string(value);
    m_dirty = true;
}

bool SettingsStore::HoldsString(std::string_view key, std::string_view value) const {
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<std::string>(it->second) &&
           std::get<std::string>(it->second) == value;
}

std::int64_t SettingsStore::GetInt(std::string_view key, std::int64_t fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<std::int64_t>(it->second)) {
        return fallback;
    }
    return std::get<std::int64_t>(it->second);
}

void SettingsStore::SetInt(std::string_view key, std::int64_t value) {
    m_values[std::string(key)] = value;
    m_dirty = true;
}

bool SettingsStore::Flush() {
    if (!m_dirty) {
        return true;
    }
    if (m_file.empty()) {
        Log::Warning("settings store has no file; nothing written");
        return false;
    }
    if (!m_readError.empty()) {
        Log::Warning("settings file was not written: it could not be read (" + m_readError + ")");
        return false;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        if (std::holds_alternative<std::int64_t>(value)) {
            doc[key] = std::get<std::int64_t>(value);
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    if (!io::WriteFileAtomic(m_file, text)) {
        return false;
    }
    m_dirty = false;
    return true;
}

}  // namespace engine
