/*
 * Paints two kinds of PNG on a small in-memory canvas: a plot of clear rates and mean turns by
 * level, and a sheet of small level maps. Both writers size a canvas from their input, paint it
 * back to front and return the result of Save, so a false can come from the surface or the PNG
 * writer. The canvas has no layers: a later call overwrites an earlier one, and the order of the
 * drawing calls decides what stays visible. TargetBand gives the band behind the plot's curves,
 * and the tuning code takes its target rates from the same function.
 */
#include "tools/levelstats/StatsPictures.h"

#include "ingame/TableMap.h"

#include "engine/core/Format.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace levelstats {
namespace {

using Colour = std::uint32_t;  // 0xRRGGBB

// A plain RGBA canvas; SDL saves it.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h), m_px(static_cast<std::size_t>(w * h), 0xFFFFFFu) {}
    // The bounds check lives here, and all drawing goes through Put, so shapes may hang over the
    // canvas edge. It clips to the canvas only, not to a tile or a plot area.
    void Put(int x, int y, Colour c) {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h) {
            m_px[static_cast<std::size_t>(y * m_w + x)] = c;
        }
    }
    void Rect(int x, int y, int w, int h, Colour c) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                Put(i, j, c);
            }
        }
    }
    // Bresenham's line in integers for every direction: dy is kept negative, and err tells which
    // axis steps next. Both end points are painted, and equal end points give a single dot.
    void Line(int x0, int y0, int x1, int y1, Colour c) {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Put(x0, y0, c);
            if (x0 == x1 && y0 == y1) {
                break;
            }
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // Digits and a few signs from a 3 x 5 bitmap, `scale` pixels a dot.
    void Text(int x, int y, const std::string& text, Colour c, int scale = 2) {
        // The glyph order must match `signs` below, as the position found there is the index here.
        // Each string is five rows of three dots, top row first.
        static const std::array<const char*, 13> kGlyphs = {
            "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
            "111100111001111", "111100111101111", "111001001010010", "111101111101111", "111101111001111",
            "101001010100101", "000000000000010", "000000111000000"};
        const std::string signs = "0123456789%.-";
        for (char ch : text) {
            const auto k = signs.find(ch);
            if (k != std::string::npos) {
                for (int j = 0; j < 5; ++j) {
                    for (int i = 0; i < 3; ++i) {
                        if (kGlyphs[k][j * 3 + i] == '1') {
                            Rect(x + i * scale, y + j * scale, scale, scale, c);
                        }
                    }
                }
            }
            // Three dots and one of space, so 8 pixels a character at scale 2. A character without
            // a glyph still advances and leaves a blank.
            x += 4 * scale;
        }
    }
    bool Save(const std::filesystem::path& file) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_w, m_h, 24, SDL_PIXELFORMAT_RGB24);
        if (!s) {
            return false;
        }
        for (int y = 0; y < m_h; ++y) {
            // SDL may pad its rows, so each row starts at a multiple of pitch rather than of 3 *
            // m_w.
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < m_w; ++x) {
                const Colour c = m_px[static_cast<std::size_t>(y * m_w + x)];
                // RGB24 is red, green, blue in byte order on any machine; the casts keep the low
                // eight bits of each shift.
                row[3 * x] = static_cast<std::uint8_t>(c >> 16);
                row[3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(c);
            }
        }
        const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

private:
    int m_w;
    int m_h;
    std::vector<Colour> m_px;
};

constexpr Colour kGrid = 0xDDDDDD;
constexpr Colour kAxis = 0x666666;
constexpr Colour kBand = 0xDDF2DD;
constexpr Colour kRandom = 0x2A6FDB;
constexpr Colour kSkilled = 0xE08A1E;
constexpr Colour kHard = 0xD62728;
constexpr Colour kUnsolved = 0x000000;

// No runs give 0 instead of a division by zero.
double Rate(int clears, int runs) {
    return runs > 0 ? static_cast<double>(clears) / runs : 0.0;
}

}  // namespace

void TargetBand(int level, double& low, double& high) {
    // Full-strength targets at 5, 50, 200 and 500; straight lines between them.
    struct P {
        int level;
        double low, high;
    };
    static constexpr P kPoints[] = {
        {1, 0.85, 1.0}, {5, 0.85, 1.0}, {50, 0.50, 0.70}, {200, 0.30, 0.50}, {500, 0.15, 0.35}};
    // The last point is answered here, so for any other level the loop below finds a segment and
    // both outputs get set.
    if (level >= 500) {
        low = 0.15;
        high = 0.35;
        return;
    }
    for (std::size_t i = 1; i < std::size(kPoints); ++i) {
        if (level <= kPoints[i].level) {
            const P& a = kPoints[i - 1];
            const P& b = kPoints[i];
            // Level 125 lies halfway between 50 and 200: t = 75 / 150 = 0.5, which gives a band of
            // 0.40 to 0.60. A level below 1 gets a negative t, but the first segment is flat, so
            // the result is still 0.85 to 1.0.
            const double t = static_cast<double>(level - a.level) / (b.level - a.level);
            low = a.low + (b.low - a.low) * t;
            high = a.high + (b.high - a.high) * t;
            return;
        }
    }
}

bool WritePlot(const std::vector<LevelRow>& rows, const std::filesystem::path& file) {
    if (rows.empty()) {
        return false;
    }
    // The highest level, not the last row: the rows may come in any order.
    const int last =
        std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.level < b.level; })->level;
    const int left = 44;
    // The plot area is at least 400 pixels wide and grows with the highest level, so from there on
    // each level has a column of its own.
    const int width = std::max(400, last) + left + 16;
    const int rateTop = 12;
    const int rateH = 300;
    const int turnTop = rateTop + rateH + 28;
    const int turnH = 140;
    Canvas c(width, turnTop + turnH + 30);
    // Level 1 lands on the left margin and the highest level 16 pixels short of the right edge.
    // The product comes before the integer division to keep precision, and max() covers a plot of
    // level 1 alone.
    auto px = [&](int level) { return left + (level - 1) * (width - left - 16) / std::max(1, last - 1); };
    // Canvas y grows downwards, so the rate is flipped: 1.0 is at y 12, 0.5 at 162 and 0.0 at 312.
    auto ry = [&](double rate) { return rateTop + static_cast<int>(std::lround((1.0 - rate) * rateH)); };
    double maxTurns = 10.0;
    for (const LevelRow& r : rows) {
        maxTurns = std::max({maxTurns, r.randomTurns, r.skilledTurns});
    }
    // Rounded up to a full ten so that the axis labels are whole numbers: 23.4 turns give a scale
    // of 0, 15 and 30. The start value of 10 keeps the divisor in ty above zero.
    maxTurns = std::ceil(maxTurns / 10.0) * 10.0;
    auto ty = [&](double turns) {
        return turnTop + static_cast<int>(std::lround((1.0 - turns / maxTurns) * turnH));
    };

    // The target band of random aim, then the grid.
    for (int level = 1; level <= last; ++level) {
        double low = 0.0;
        double high = 0.0;
        TargetBand(level, low, high);
        c.Line(px(level), ry(high), px(level), ry(low), kBand);
    }
    for (int k = 0; k <= 4; ++k) {
        c.Line(left, ry(k / 4.0), width - 16, ry(k / 4.0), k == 0 ? kAxis : kGrid);
        // A glyph is 10 pixels high at this scale; 5 up centres the label on its grid line.
        c.Text(4, ry(k / 4.0) - 5, std::to_string(k * 25) + "%", kAxis, 2);
    }
    for (int k = 0; k <= 2; ++k) {
        const double t = maxTurns * k / 2.0;
        c.Line(left, ty(t), width - 16, ty(t), k == 0 ? kAxis : kGrid);
        c.Text(4, ty(t) - 5, std::to_string(static_cast<int>(t)), kAxis, 2);
    }
    for (int level = 100; level <= last; level += 100) {
        c.Line(px(level), rateTop, px(level), ry(0.0), kGrid);
        c.Line(px(level), turnTop, px(level), ty(0.0), kGrid);
        c.Text(px(level) - 12, ty(0.0) + 8, std::to_string(level), kAxis, 2);
    }
    c.Text(px(1), ty(0.0) + 8, "1", kAxis, 2);

    // Dots per level, a running mean of nine levels over them.
    std::vector<LevelRow> sorted = rows;
    // The running mean and the joining lines both take neighbours by index, so the copy has to be
    // in level order.
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.level < b.level; });
    auto mean = [&](std::size_t i, auto&& value) {
        // The window is cut at both ends: row 0 averages rows 0 to 4, five values instead of nine.
        // Testing i first keeps the unsigned subtraction from wrapping. Neighbours are rows, so in
        // a sampled run the window spans more than nine levels.
        const std::size_t a = i >= 4 ? i - 4 : 0;
        const std::size_t b = std::min(sorted.size() - 1, i + 4);
        double sum = 0.0;
        for (std::size_t k = a; k <= b; ++k) {
            sum += value(sorted[k]);
        }
        return sum / static_cast<double>(b - a + 1);
    };
    auto randomRate = [](const LevelRow& r) { return Rate(r.randomClears, r.randomRuns); };
    auto skilledRate = [](const LevelRow& r) { return Rate(r.skilledClears, r.skilledRuns); };
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const LevelRow& r = sorted[i];
        const int x = px(r.level);
        if (!r.solved) {
            c.Line(x, rateTop, x, ry(0.0), kUnsolved);
        }
        // Without skilled attempts there is no figure to show, and a dot at zero would read as a
        // level never cleared.
        if (r.skilledRuns > 0) {
            c.Rect(x - 1, ry(skilledRate(r)) - 1, 2, 2, 0xF3C58A);
            c.Put(x, ty(r.skilledTurns), 0xF3C58A);
        }
        c.Rect(x - 1, ry(randomRate(r)) - 1, 2, 2, r.hard ? kHard : 0x9DBCEB);
        // The larger square covers the small one just drawn, so hard levels stand out among the
        // pale dots.
        if (r.hard) {
            c.Rect(x - 2, ry(randomRate(r)) - 2, 4, 4, kHard);
        }
        c.Put(x, ty(r.randomTurns), 0x9DBCEB);
        // Each row draws the piece of the curve that leads to it from the row before; the first
        // has none.
        if (i > 0) {
            const LevelRow& p = sorted[i - 1];
            if (r.skilledRuns > 0 && p.skilledRuns > 0) {
                c.Line(px(p.level), ry(mean(i - 1, skilledRate)), x, ry(mean(i, skilledRate)), kSkilled);
                c.Line(px(p.level), ty(mean(i - 1, [](const LevelRow& q) { return q.skilledTurns; })), x,
                       ty(mean(i, [](const LevelRow& q) { return q.skilledTurns; })), kSkilled);
            }
            c.Line(px(p.level), ry(mean(i - 1, randomRate)), x, ry(mean(i, randomRate)), kRandom);
            c.Line(px(p.level), ty(mean(i - 1, [](const LevelRow& q) { return q.randomTurns; })), x,
                   ty(mean(i, [](const LevelRow& q) { return q.randomTurns; })), kRandom);
        }
    }
    return c.Save(file);
}

bool WriteSheet(const std::filesystem::path& tableDir, int first, int last,
                const std::filesystem::path& file) {
    constexpr int kCell = 7;
    constexpr int kRows = 26;  // map rows shown from the bottom line up
    constexpr int kCols = 13;  // the widest map
    constexpr int kPad = 10;
    constexpr int kPerRow = 10;
    const int tileW = kCols * kCell + kPad;
    const int tileH = kRows * kCell + kPad + 14;
    const int count = last - first + 1;
    // Rounds up: 100 levels take 10 rows of tiles, 101 take 11.
    const int sheetRows = (count + kPerRow - 1) / kPerRow;
    Canvas c(kPerRow * tileW + kPad, sheetRows * tileH + kPad);
    static constexpr Colour kPalette[9] = {0x4C7BD9, 0x4CB25E, 0xE0B030, 0xD95C4C, 0x9A5CD0,
                                           0x3CB8C0, 0xE07FB0, 0x8C6A48, 0x7A8A99};
    for (int level = first; level <= last; ++level) {
        const int k = level - first;
        const int ox = kPad + (k % kPerRow) * tileW;
        const int oy = kPad + (k / kPerRow) * tileH;
        c.Text(ox, oy, std::to_string(level), kAxis, 2);
        const int top = oy + 14;
        const auto text =
            engine::io::ReadFile(tableDir / "Output" / engine::Format("level_{0:D4}.json", level));
        const auto map = text ? engine::json::FromText<TableMap>(*text) : std::nullopt;
        if (!map) {
            // A map that cannot be read or parsed leaves a solid red tile, and the rest of the
            // sheet is still drawn.
            c.Rect(ox, top, kCols * kCell, kRows * kCell, kHard);
            continue;
        }
        // Centres a narrower map in its tile: 11 columns leave 2 * 7 / 2 = 7 pixels on the left.
        const int x0 = ox + (kCols - map->w) * kCell / 2;
        c.Rect(x0, top, map->w * kCell, kRows * kCell, 0xF4F4F4);
        c.Line(x0, top + kRows * kCell, x0 + map->w * kCell - 1, top + kRows * kCell, kAxis);
        // Map rows count from the bottom: row 0 is drawn 175 pixels below `top`, row 25 right at
        // it.
        auto cellY = [&](int y) { return top + (kRows - 1 - y) * kCell; };
        for (const TableGameBrick& b : map->br) {
            // The canvas would not stop such a brick from being painted into the tile above. The
            // check also keeps the height computed below positive for bricks at least one row
            // high.
            if (b.y >= kRows) {
                continue;
            }
            // The clamp keeps a colour number outside the palette from reading past the array.
            Colour colour = kPalette[std::clamp(b.c, 0, 8)];
            if (b.t == static_cast<int>(BRICK_SHAPE::unbreakable)) {
                colour = 0x333333;
            } else if (b.t == static_cast<int>(BRICK_SHAPE::bomb)) {
                colour = 0x000000;
            }
            const int h = std::min(b.h, kRows - b.y);
            const int x = x0 + b.x * kCell;
            // b.y is the brick's lowest row while Rect wants the top edge. A brick at row 2 with
            // height 3 starts at cellY(4) and fills rows 4 down to 2.
            const int y = cellY(b.y + h - 1);
            if (b.t == static_cast<int>(BRICK_SHAPE::square) ||
                b.t >= static_cast<int>(BRICK_SHAPE::open_and_close)) {
                // One pixel less each way leaves a gap, so adjoining bricks stay apart.
                c.Rect(x, y, b.w * kCell - 1, h * kCell - 1, colour);
            } else {
                c.Rect(x + 1, y + 1, kCell - 3, kCell - 3, colour);  // the shaped bricks drawn smaller
            }
            if (b.e >= 0) {
                c.Rect(x + 2, y + 2, 2, 2, 0xFFFFFF);
            }
        }
        for (const TableGameBuff& item : map->bu) {
            if (item.y < kRows) {
                const int x = x0 + item.x * kCell;
                const int y = cellY(item.y);
                // Two overlapping bars, 2 by 4 and 4 by 2 pixels, make a small cross that differs
                // from the square bricks. Items come after the bricks and so lie on top.
                c.Rect(x + 2, y + 1, kCell - 5, kCell - 3, 0xF0C000);
                c.Rect(x + 1, y + 2, kCell - 3, kCell - 5, 0xF0C000);
            }
        }
    }
    return c.Save(file);
}

}  // namespace levelstats
