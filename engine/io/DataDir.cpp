/*
 * Picks the game's data folder and keeps the choice in one process-wide path, which starts as
 * Default() on first use and can be replaced through Set.
 */
#include "engine/io/DataDir.h"

#include "engine/core/Application.h"
#include "engine/io/FileIO.h"

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path& Current() {
    // Default() is evaluated here once, so folderName must be filled in before the first call;
    // changing it later does not move the folder.
    static std::filesystem::path dir = DataDir::Default();
    return dir;
}
}  // namespace

std::filesystem::path DataDir::Default() {
    const std::string& name = Application::Info().folderName;
#ifdef __EMSCRIPTEN__
    // The page mounts its browser storage (IDBFS) here before the game starts.
    return std::filesystem::path("/data") / name;
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value counts as unset, since it would make the folder depend on the working
    // directory.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / name;
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / name;
    }
    return std::filesystem::current_path() / ("." + name);
#endif
}

const std::filesystem::path& DataDir::Path() {
    return Current();
}
void DataDir::Set(std::filesystem::path dir) {
    Current() = std::move(dir);
}
bool DataDir::Ensure() {
    return io::EnsureDirectory(Current());
}

}  // namespace engine
