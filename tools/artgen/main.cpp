// Draws the game's pictures. Usage:
//   plinkora_artgen OUTPUT_DIR                 every picture as OUTPUT_DIR/<resource path>.svg
//   plinkora_artgen --list                     the resource paths, one a line
//   plinkora_artgen --preview OUT.svg          a sample field made of the pictures, for review
//   plinkora_artgen --sheet OUT.png DIR [--scale S] [--only PREFIX] [--columns N]
//       a contact sheet of every SVG under DIR, rasterised with SDL_image: each picture fitted to
//       a 96-pixel box, or at S times its own size with --scale; grouped by folder, labelled.
//   plinkora_artgen --icon OUT.svg [OUT.png SIZE]...
//       the application's icon as SVG, and rasterised to each square PNG size given
#include "tools/artgen/art/Art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A 3 x 5 pixel font for the labels: rows top to bottom, '#' lit.
const char* Glyph(char c) {
    // Each string is five rows of three pixels joined together, and DrawLabel reads indices 0 to
    // 14, so a new entry must have exactly 15 characters. The map is built on the first call.
    static const std::map<char, const char*> font = {
        {'a', ".#.#.#####.##.#"}, {'b', "##.#.###.#.###."}, {'c', ".###..#..#...##"},
        {'d', "##.#.##.##.###."}, {'e', "####..##.#..###"}, {'f', "####..##.#..#.."},
        {'g', ".###..#.##.#.##"}, {'h', "#.##.#####.##.#"}, {'i', "###.#..#..#.###"},
        {'j', "..#..#..##.#.#."}, {'k', "#.##.###.#.##.#"}, {'l', "#..#..#..#..###"},
        {'m', "#.########.##.#"}, {'n', "##.#.##.##.##.#"}, {'o', ".#.#.##.##.#.#."},
        {'p', "##.#.###.#..#.."}, {'q', ".#.#.##.###..##"}, {'r', "##.#.###.#.##.#"},
        {'s', ".###...#...###."}, {'t', "###.#..#..#..#."}, {'u', "#.##.##.##.####"},
        {'v', "#.##.##.##.#.#."}, {'w', "#.##.########.#"}, {'x', "#.##.#.#.#.##.#"},
        {'y', "#.##.#.#..#..#."}, {'z', "###..#.#.#..###"}, {'0', "####.##.##.####"},
        {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."},
        {'4', "#.##.####..#..#"}, {'5', "####..##...###."}, {'6', ".###..####.####"},
        {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
        {'_', "............###"}, {'/', "..#..#.#.#..#.."}, {'.', ".............#."},
        {'-', "......###......"},
    };
    // Capitals share the lower-case pictures. The cast to unsigned char matters because
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    auto it = font.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return it == font.end() ? nullptr : it->second;
}

constexpr int kFontScale = 2;
// Three pixel columns and a blank one, at two screen pixels each, make 8 per character.
constexpr int kCharWidth = 4 * kFontScale;
// Five pixel rows and a blank one, doubled, plus 4 pixels of space make 16.
constexpr int kLabelHeight = 6 * kFontScale + 4;

// Draws text in one line and keeps its end when it is too long, as the end of a path tells more
// than its start. A width of 102 holds 102 / 8 = 12 characters, so a name of 15 loses its first 3.
// At least one character is kept however narrow the space.
void DrawLabel(SDL_Surface* sheet, int x, int y, const std::string& text, int maxWidth, Uint32 colour) {
    const int fit = std::max(1, maxWidth / kCharWidth);
    std::string shown = text;
    if (static_cast<int>(shown.size()) > fit) {
        shown = shown.substr(shown.size() - static_cast<std::size_t>(fit));
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char* g = Glyph(shown[i]);
        if (!g) {
            // The position comes from i, so a character without a picture leaves a gap of its
            // usual width.
            continue;
        }
        for (std::size_t k = 0; k < 15; ++k) {
            if (g[k] == '#') {
                // k runs through the glyph row by row: k = 7 is column 7 % 3 = 1 in row 7 / 3 = 2.
                SDL_Rect r{x + static_cast<int>(i) * kCharWidth + static_cast<int>(k % 3) * kFontScale,
                           y + static_cast<int>(k / 3) * kFontScale, kFontScale, kFontScale};
                SDL_FillRect(sheet, &r, colour);
            }
        }
    }
}

// One picture on the contact sheet. The surface is a plain pointer that copies of an Entry share;
// Sheet frees it after blitting. A null picture means Rasterise failed, and the entry still takes
// a cell with its label.
struct Entry {
    std::string folder;
    std::string name;
    SDL_Surface* picture = nullptr;
};

// Draws the SVG twice: once at its own size to learn its proportions, then at the size wanted, so
// that the result is drawn from the shapes and not stretched from a bitmap. A scale of 0 or less
// means fit the longer side to box. The caller owns the returned surface, and null means the
// failure has been printed.
SDL_Surface* Rasterise(const fs::path& file, double scale, int box) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream reads from text without copying it, so text has to outlive both loads.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* natural = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!natural) {
        std::fprintf(stderr, "artgen: %s: %s\n", file.string().c_str(), IMG_GetError());
        return nullptr;
    }
    double k = scale;
    if (scale <= 0.0) {
        // A 200 x 50 picture in a box of 96 gets k = 0.48 and becomes 96 x 24.
        k = static_cast<double>(box) / std::max(natural->w, natural->h);
    }
    // Very thin pictures could round to 0 pixels, so each side is at least 1.
    const int w = std::max(1, static_cast<int>(std::lround(natural->w * k)));
    const int h = std::max(1, static_cast<int>(std::lround(natural->h * k)));
    SDL_FreeSurface(natural);
    rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!sized) {
        std::fprintf(stderr, "artgen: %s: %s\n", file.string().c_str(), IMG_GetError());
    }
    return sized;
}

// Collects the files, rasterises them all to find the cell size, lays out the cells and then
// draws. The layout has to come before the surface is created, because it decides the height.
// columns must be at least 1, or the row would never wrap; main clamps it to 1..64.
int Sheet(const fs::path& out, const fs::path& dir, double scale, const std::string& only, int columns) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error_code forms, a folder that cannot be read ends the loop through ec instead of
    // throwing, and the check after the loop then gives up even if some files were found.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".svg") {
            // The generic form uses forward slashes on each platform, so a prefix given with
            // --only matches the same way everywhere.
            const std::string rel = fs::relative(it->path(), dir).generic_string();
            if (only.empty() || rel.rfind(only, 0) == 0) {
                files.push_back(it->path());
            }
        }
    }
    if (ec || files.empty()) {
        std::fprintf(stderr, "artgen: no SVG pictures under %s\n", dir.string().c_str());
        return 1;
    }
    // Directory iteration has no fixed order. Sorting makes the sheet repeatable, and the layout
    // below relies on neighbours, starting a header whenever the folder changes from one entry to
    // the next.
    std::sort(files.begin(), files.end());

    const int box = 96;
    std::vector<Entry> entries;
    int cell = box;
    int failed = 0;
    for (const fs::path& f : files) {
        const fs::path rel = fs::relative(f, dir);
        Entry e{rel.parent_path().generic_string(), rel.stem().string(), Rasterise(f, scale, box)};
        if (!e.picture) {
            ++failed;
        } else {
            // All cells are squares of one size, 96 or the longest side of the largest picture.
            cell = std::max({cell, e.picture->w, e.picture->h});
        }
        entries.push_back(e);
    }
    cell = std::min(cell, 1600);
    const int pad = 8;
    // With the usual cell of 96 this gives a step of 104 across and 120 down, and 22 for a header.
    const int cellW = cell + pad;
    const int cellH = cell + pad + kLabelHeight;
    const int headerH = kLabelHeight + 6;

    // Lay out: a header per folder, then its pictures in rows.
    struct Place {
        int x, y;
    };
    // Runs parallel to entries: places[i] is the top left corner of the cell for entries[i].
    std::vector<Place> places;
    std::vector<std::pair<std::string, int>> headers;
    int y = pad;
    // A value no real folder is expected to have, so the first entry gets a header even when it
    // lies directly in dir and its folder is empty.
    std::string folder = "\x01";
    int col = 0;
    for (const Entry& e : entries) {
        if (e.folder != folder) {
            // Moves below a partly filled row. When col is 0 the last row was full and y has
            // already moved on, so another step would leave an empty row.
            if (col != 0) {
                y += cellH;
            }
            folder = e.folder;
            headers.emplace_back(folder.empty() ? "." : folder, y);
            y += headerH;
            col = 0;
        }
        places.push_back({pad + col * cellW, y});
        if (++col == columns) {
            col = 0;
            y += cellH;
        }
    }
    if (col != 0) {
        y += cellH;
    }
    // Fewer pictures than columns make a narrower sheet: 5 pictures at the usual cell size need 16
    // + 5 * 104 = 536 pixels.
    const int width = pad * 2 + std::min<int>(columns, static_cast<int>(entries.size())) * cellW;
    const int height = std::min(y + pad, 32000);

    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        std::fprintf(stderr, "artgen: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x10, 0x12, 0x24));
    const Uint32 cellColour = SDL_MapRGB(sheet->format, 0x1D, 0x21, 0x42);
    const Uint32 labelColour = SDL_MapRGB(sheet->format, 0xB8, 0xC0, 0xFF);
    const Uint32 headerColour = SDL_MapRGB(sheet->format, 0xFF, 0xD8, 0x4A);
    for (const auto& [name, hy] : headers) {
        DrawLabel(sheet, pad, hy + 2, name, width - 2 * pad, headerColour);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Place p = places[i];
        // The height is capped at 32000. y never decreases along places, so once one cell does not
        // fit, none after it does.
        if (p.y + cellH > height) {
            break;
        }
        SDL_Rect back{p.x, p.y, cell, cell};
        SDL_FillRect(sheet, &back, cellColour);
        if (SDL_Surface* pic = entries[i].picture) {
            // Blending lets the cell colour show through the transparent parts of the picture.
            SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
            SDL_Rect at{p.x + (cell - pic->w) / 2, p.y + (cell - pic->h) / 2, pic->w, pic->h};
            SDL_BlitSurface(pic, nullptr, sheet, &at);
            SDL_FreeSurface(pic);
        }
        DrawLabel(sheet, p.x, p.y + cell + 3, entries[i].name, cellW - 2, labelColour);
    }
    const int saved = IMG_SavePNG(sheet, out.string().c_str());
    SDL_FreeSurface(sheet);
    if (saved != 0) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", out.string().c_str(), IMG_GetError());
        return 1;
    }
    std::printf("artgen: %zu pictures on %s (%d unreadable)\n", entries.size(), out.string().c_str(), failed);
    // The sheet is saved even when some pictures failed, but the exit code then tells a calling
    // script about them.
    return failed == 0 ? 0 : 1;
}

// Returns 0 when done, 1 when writing or rasterising failed and 2 for bad arguments, which main
// answers with the usage text.
int Icon(const std::vector<std::string>& args) {
    if (args.size() % 2 == 0) {  // the SVG, then PNG and size pairs
        return 2;
    }
    const std::string text = art::AppIcon();
    {
        // The inner block closes the file before the PNGs are made. The flush pushes buffered text
        // out, so a full disk or a path that could not be opened shows up here.
        std::ofstream out(args[0], std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "artgen: cannot write %s\n", args[0].c_str());
            return 1;
        }
    }
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        // atoi gives 0 for text that is not a number, which the range check then refuses.
        const int size = std::atoi(args[i + 1].c_str());
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "artgen: icon size %s is not in 16..1024\n", args[i + 1].c_str());
            return 2;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        // Each size is drawn afresh from the SVG text, so small icons are not shrunk from larger
        // ones.
        SDL_Surface* png = IMG_LoadSizedSVG_RW(rw, size, size);
        SDL_RWclose(rw);
        if (!png) {
            std::fprintf(stderr, "artgen: icon: %s\n", IMG_GetError());
            return 1;
        }
        const int saved = IMG_SavePNG(png, args[i].c_str());
        SDL_FreeSurface(png);
        if (saved != 0) {
            std::fprintf(stderr, "artgen: cannot write %s: %s\n", args[i].c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: plinkora_artgen OUTPUT_DIR\n"
                 "       plinkora_artgen --list\n"
                 "       plinkora_artgen --preview OUT.svg\n"
                 "       plinkora_artgen --sheet OUT.png DIR [--scale S] [--only PREFIX] [--columns N]\n"
                 "       plinkora_artgen --icon OUT.svg [OUT.png SIZE]...\n");
    return 2;
}

}  // namespace

// Picks the mode from the first argument. The exit code is 0 for success, 1 for failed work and 2
// for wrong usage.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--list") {
        for (const std::string& p : art::ListPaths()) {
            std::printf("%s\n", p.c_str());
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "--preview") {
        std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
        out << art::PreviewScene();
        // Closing before the test matters, since a write error may appear only when the buffer is
        // flushed.
        out.close();
        if (!out) {
            std::fprintf(stderr, "artgen: cannot write %s\n", args[1].c_str());
            return 1;
        }
        return 0;
    }
    if (!args.empty() && args[0] == "--icon") {
        const int code = args.size() >= 2 ? Icon({args.begin() + 1, args.end()}) : 2;
        return code == 2 ? Usage() : code;
    }
    if (!args.empty() && args[0] == "--sheet") {
        if (args.size() < 3) {
            return Usage();
        }
        // Stays 0 unless --scale is given, which makes Rasterise fit each picture to the box. That
        // is why the option itself refuses 0.
        double scale = 0.0;
        std::string only;
        int columns = 12;
        for (std::size_t i = 3; i < args.size(); ++i) {
            // An option at the very end without its value matches none of the branches below and
            // ends in the usage text.
            const bool hasValue = i + 1 < args.size();
            if (args[i] == "--scale" && hasValue) {
                scale = std::atof(args[++i].c_str());
                if (scale <= 0.0 || scale > 16.0) {
                    std::fprintf(stderr, "artgen: --scale wants a number in (0, 16]\n");
                    return 2;
                }
            } else if (args[i] == "--only" && hasValue) {
                only = args[++i];
            } else if (args[i] == "--columns" && hasValue) {
                columns = std::clamp(std::atoi(args[++i].c_str()), 1, 64);
            } else {
                return Usage();
            }
        }
        return Sheet(args[1], args[2], scale, only, columns);
    }
    // Refusing a leading dash keeps a mistyped option from being taken as the name of an output
    // folder.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        return Usage();
    }
    const int failed = art::WriteAll(args[0]);
    if (failed != 0) {
        std::fprintf(stderr, "artgen: %d pictures could not be written under %s\n", failed, args[0].c_str());
        return 1;
    }
    return 0;
}
