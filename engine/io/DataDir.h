#pragma once

#include <filesystem>

namespace engine {

// The player's persistent folder: $XDG_DATA_HOME/NAME, else ~/.local/share/NAME (NAME: the
// application's folder name), unless
// `--data-dir` (Set) chose another.
class DataDir {
public:
    static const std::filesystem::path& Path();
    static void Set(std::filesystem::path dir);
    static std::filesystem::path Default();
    // Creates the folder if needed; false when it cannot be made.
    static bool Ensure();
};

}  // namespace engine
