/*
 * Keeps one list of pictures and serves it as paths, as SVG text for one path, or as files on
 * disk. The list is built on first use and then shared by the three public functions. It holds
 * draw functions, not text, so a picture is drawn anew at each request.
 */
#include "tools/artgen/art/Art.h"

#include "tools/artgen/art/ArtParts.h"

#include "engine/core/Log.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace art {
namespace {

const Pictures& Catalogue() {
    static const Pictures pictures = [] {
        Pictures out;
        AddBricks(out);
        AddItems(out);
        AddBalls(out);
        AddIcons(out);
        AddBackgrounds(out);
        AddField(out);
        AddInterface(out);
        AddPopups(out);
        return out;
    }();
    return pictures;
}

// Read in binary, as WriteAll writes, so that newline translation cannot make equal texts differ.
// A file that cannot be opened counts as different and gets written.
bool SameText(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == text;
}

}  // namespace

std::vector<std::string> ListPaths() {
    std::vector<std::string> paths;
    for (const Picture& p : Catalogue()) {
        paths.push_back(p.path);
    }
    return paths;
}

std::optional<std::string> Draw(std::string_view path) {
    for (const Picture& p : Catalogue()) {
        if (p.path == path) {
            return p.draw();
        }
    }
    return std::nullopt;
}

int WriteAll(const std::filesystem::path& dir) {
    int failed = 0;
    for (const Picture& p : Catalogue()) {
        const std::filesystem::path file = dir / (p.path + ".svg");
        const std::string text = p.draw();
        if (SameText(file, text)) {
            continue;
        }
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so the check below also sees a late write error. A folder
        // that could not be created shows up there too, as a failed open.
        out.close();
        if (!out) {
            engine::Log::Error("art: cannot write " + file.string());
            ++failed;
        }
    }
    return failed;
}

}  // namespace art
