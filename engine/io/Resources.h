#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The application's read-only assets, by the game's resource paths ("Table/brick", "Sounds/boom").
// A path is looked up under each root in turn (the build's generated assets first, then the
// source assets), with and without a file extension.
class Resources {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots();
    // The default roots of this build (generated assets, then source assets).
    static void UseDefaultRoots();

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
