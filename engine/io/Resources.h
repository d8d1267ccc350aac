#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The application's read-only assets, by the game's resource paths ("Table/brick", "Sounds/boom").
// A path is looked up under each root in turn (e.g. generated assets before hand-written ones),
// with and without a file extension.
class Resources {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots();
    // Back to the default roots: the ones Locate found, else the ones SetDefaultRoots gave.
    static void UseDefaultRoots();
    static void SetDefaultRoots(std::vector<std::filesystem::path> roots);

    // One place the assets may be: folders used together, most specific first. A relative folder
    // is taken from the executable's folder, so an installed or copied program finds its data.
    using Layout = std::vector<std::filesystem::path>;
    // Takes the first layout in which `probe` resolves: its existing folders become the roots and
    // the defaults. Without one the roots stay as they were and false comes back; Tried() then
    // names every folder looked at.
    static bool Locate(const std::vector<Layout>& layouts, std::string_view probe);
    static const std::vector<std::filesystem::path>& Tried();
    // The running program's folder (empty when the platform cannot tell).
    static std::filesystem::path ExecutableFolder();

    // Text of "path", else "path.json", else "path.txt".
    static std::optional<std::string> LoadText(std::string_view path);
    // The file for a resource path, trying the extensions in order ("" = as given).
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions = {""});
    static bool Exists(std::string_view path, const std::vector<std::string>& extensions = {""});
    // Resource paths are relative and stay inside the roots.
    static bool IsSafePath(std::string_view path);
};

}  // namespace engine
