#include "engine/io/Resources.h"

#include "engine/io/FileIO.h"

namespace engine {
namespace {
std::vector<std::filesystem::path>& RootList() {
    static std::vector<std::filesystem::path> roots = {PLINKORA_BUILD_ASSETS, PLINKORA_SOURCE_ASSETS};
    return roots;
}
}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) { RootList() = std::move(roots); }
const std::vector<std::filesystem::path>& Resources::Roots() { return RootList(); }
void Resources::UseDefaultRoots() { RootList() = {PLINKORA_BUILD_ASSETS, PLINKORA_SOURCE_ASSETS}; }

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

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) {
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
