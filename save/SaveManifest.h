#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Save {

// What each binary file of the last finished save holds (size and hash), and that save's number.
// Each file is replaced atomically, but a save writes many of them; a save cut short leaves some
// new and some old. The manifest is written after the files, so a load can tell one save's set of
// files from such a mix, and (by the number, which the settings copy carries too) whether the
// settings copy was written by a later save than the files.
class SaveManifest {
public:
    // "{dataDir}/data/manifest.json".
    static std::filesystem::path Path();
    // Nothing when there is no manifest (a first save, or files from before manifests) or it
    // cannot be read.
    static std::optional<SaveManifest> Read();
    // The manifest in `text`, or nothing when it is not one.
    static std::optional<SaveManifest> FromText(std::string_view text);

    std::int64_t generation() const { return m_generation; }
    void SetGeneration(std::int64_t generation) { m_generation = generation; }
    void Set(std::string_view key, std::string_view bytes);
    // True when the file of `key` holds what the manifest lists; a file the manifest does not
    // list matches only when it is missing.
    bool Matches(std::string_view key, const std::optional<std::string>& bytes) const;
    // The file's text; the save writes it with the record files and renames it into place last.
    std::string Text() const;

    static std::uint64_t Hash(std::string_view bytes);

private:
    struct Entry {
        std::uint64_t size = 0;
        std::uint64_t hash = 0;
    };
    std::map<std::string, Entry, std::less<>> m_entries;
    std::int64_t m_generation = 0;
};

}  // namespace Save
