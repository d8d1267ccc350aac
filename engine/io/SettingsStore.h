#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The key-value store for small player settings and save entries: text and integers by key, kept
// in one JSON file and written (atomically) by Flush. A file that is empty, cut short or not JSON
// loads as an empty store with one log line; it is kept aside as "<file>.damaged" and the store is
// written whole at the next Flush. A file that is there but cannot be read (permissions, I/O
// error) also loads empty, but is never written over: Flush refuses while readError() is set.
class SettingsStore {
public:
    SettingsStore() = default;
    explicit SettingsStore(std::filesystem::path file) { Open(std::move(file)); }

    // The store the game uses; the app opens it in the data dir, tests install their own.
    static SettingsStore& Instance();

    // Larger files are damaged, not settings: they are kept aside unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

    void Open(std::filesystem::path file);
    const std::filesystem::path& file() const { return m_file; }
    // Why the file could not be read at Open (path and reason), or empty.
    const std::string& readError() const { return m_readError; }

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetString(std::string_view key, std::string_view value);
    // True when `key` holds exactly this text (a writer that sets only what changed asks first).
    bool HoldsString(std::string_view key, std::string_view value) const;
    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
    void SetInt(std::string_view key, std::int64_t value);

    // Writes the file when something changed since the last write. False when the write failed
    // (the values stay in memory and the next Flush tries again).
    bool Flush();
    bool dirty() const { return m_dirty; }

private:
    using Value = std::variant<std::int64_t, std::string>;
    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
    std::string m_readError;
};

}  // namespace engine
