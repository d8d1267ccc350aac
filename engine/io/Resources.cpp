#include "engine/io/Resources.h"

#include "engine/io/FileIO.h"

#include <SDL.h>

namespace engine {
namespace {
std::vector<std::filesystem::path>& DefaultList() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}
std::vector<std::filesystem::path>& RootList() {
    static std::vector<std::filesystem::path> roots = DefaultList();
    return roots;
}
std::vector<std::filesystem::path>& TriedList() {
    static std::vector<std::filesystem::path> tried;
    return tried;
}

bool ResolvesUnder(const std::vector<std::filesystem::path>& roots, std::string_view probe) {
    std::error_code ec;
    for (const auto& root : roots) {
        if (std::filesystem::is_regular_file(root / std::string(probe), ec)) {
            return true;
        }
    }
    return false;
}
}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    RootList() = std::move(roots);
}
const std::vector<std::filesystem::path>& Resources::Roots() {
    return RootList();
}
void Resources::UseDefaultRoots() {
    RootList() = DefaultList();
}
void Resources::SetDefaultRoots(std::vector<std::filesystem::path> roots) {
    DefaultList() = std::move(roots);
    RootList() = DefaultList();
}

std::filesystem::path Resources::ExecutableFolder() {
    // SDL reads /proc/self/exe on Linux (symlinks resolved) and knows the other platforms' ways.
    char* base = SDL_GetBasePath();
    if (!base) {
        return {};
    }
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder.lexically_normal();
}

bool Resources::Locate(const std::vector<Layout>& layouts, std::string_view probe) {
    const std::filesystem::path exe = ExecutableFolder();
    TriedList().clear();
    std::error_code ec;
    for (const Layout& layout : layouts) {
        std::vector<std::filesystem::path> found;
        for (const auto& folder : layout) {
            if (folder.is_relative() && exe.empty()) {
                continue;
            }
            const std::filesystem::path full =
                (folder.is_relative() ? exe / folder : folder).lexically_normal();
            TriedList().push_back(full);
            if (std::filesystem::is_directory(full, ec)) {
                found.push_back(full);
            }
        }
        if (!found.empty() && ResolvesUnder(found, probe)) {
            SetDefaultRoots(std::move(found));
            return true;
        }
    }
    return false;
}

const std::vector<std::filesystem::path>& Resources::Tried() {
    return TriedList();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::filesystem::path p{std::string(path)};
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) {
        return std::nullopt;
    }
    std::error_code ec;
    for (const auto& root : RootList()) {
        for (const auto& ext : extensions) {
            std::filesystem::path candidate = root / (std::string(path) + ext);
            if (std::filesystem::is_regular_file(candidate, ec)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path, const std::vector<std::string>& extensions) {
    return Resolve(path, extensions).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, {"", ".json", ".txt"});
    if (!file) {
        return std::nullopt;
    }
    return io::ReadFile(*file);
}

}  // namespace engine
