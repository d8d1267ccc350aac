/*
 * Builds the map of a level as a pure function of its number and the options: a hand-drawn map if
 * there is one, otherwise a procedural one. For the latter a single random stream, seeded from the
 * seed and the level, passes first through a plan of sizes and amounts and then through placement
 * passes that share one grid. The passes run in a fixed order, because a pass claims plain squares
 * or free cells that later ones must leave alone, and hit points come last since they depend on
 * every brick and item already placed. The remaining functions write maps and the level table as
 * JSON text, and read or write the hit point tuning and the difficulty curve.
 */
#include "tools/levelgen/LevelGenerator.h"

#include "ingame/FieldRecords.h"
#include "ingame/RowPatterns.h"
#include "tools/levelgen/HandLevels.h"

#include "engine/core/Rng.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"
#include "tables/ConstData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace levelgen {

// The points must be listed by rising level, because At walks them in order and takes the first
// and last as the ends of the curve.
DifficultyCurve DifficultyCurve::Default() {
    DifficultyCurve curve;
    // Hit points follow the balls. Measured with plinkora_levelstats: random aim clears fall
    // steeply with hit points, and the short early maps need more of them to reach the same rate.
    // Maps grow longer and denser on the way.
    curve.points = {
        {21, 0.42f, 18, 0.40f},  {40, 0.60f, 22, 0.43f},   {60, 0.58f, 24, 0.45f},  {100, 0.52f, 26, 0.47f},
        {150, 0.50f, 28, 0.48f}, {200, 0.46f, 29, 0.50f},  {300, 0.50f, 31, 0.52f}, {500, 0.54f, 33, 0.53f},
        {700, 0.57f, 35, 0.54f}, {1000, 0.60f, 36, 0.55f},
    };
    curve.hardFactor = 1.2f;
    curve.breatherFactor = 0.8f;
    curve.introFactor = 0.75f;
    return curve;
}

// Interpolates linearly between the two points around the level and holds the end points flat
// outside them. With the default curve, level 30 lies 9/19 of the way from 21 to 40, so it gets
// hpFactor 0.42 + 0.18 * 0.474 = 0.505, rows 18 + round(1.89) = 20 and density 0.414.
CurvePoint DifficultyCurve::At(int level) const {
    if (points.empty()) {
        return CurvePoint{level};
    }
    // At or below the first point the point itself is returned, so its level field is that of the
    // point and not the one asked for. The same holds past the last point.
    if (level <= points.front().level) {
        return points.front();
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CurvePoint& a = points[i - 1];
        const CurvePoint& b = points[i];
        if (level <= b.level) {
            // Two points with the same level would divide by zero here; t = 1 takes the later one
            // instead.
            const float t = b.level > a.level
                                ? static_cast<float>(level - a.level) / static_cast<float>(b.level - a.level)
                                : 1.0f;
            CurvePoint p;
            p.level = level;
            p.hpFactor = a.hpFactor + (b.hpFactor - a.hpFactor) * t;
            p.rows = a.rows + static_cast<int>(std::lround(static_cast<float>(b.rows - a.rows) * t));
            p.density = a.density + (b.density - a.density) * t;
            return p;
        }
    }
    return points.back();
}

// Every tenth level is hard; zero and negative levels are not, although 0 % 10 is also 0.
bool IsHardLevel(int level) {
    return level > 0 && level % 10 == 0;
}

// One more ball for every fifteen levels, starting with level 16: (16 - 1) / 15 = 1, while level
// 15 still gives 0. The max keeps levels below 1 at the base count.
int BallsAtLevel(int level) {
    return ConstData::baseBallCount + std::max(0, level - 1) / 15;
}

namespace {

using engine::Rng;
using namespace RowPatterns;

// The order matters: MakePlan scales amounts from EvBomb onwards for long maps and leaves the
// entries before it alone. Count must stay last, since it sizes the amount array and ends the
// loops over all features. A new feature also needs a line in kIntros.
enum class Feature : int {
    Triangle,
    RegularTriangle,
    Diamond,
    Circle,
    OpenClose,
    Unbreakable,
    Transparency,
    BigBrick,
    BombMap,
    EvBomb,
    EvLine,
    EvCross,
    EvDiagonal,
    EvMissile,
    EvGems,
    EvLightning,
    EvLaser,
    EvFix,
    EvLocks,
    EvSaw,
    EvGift,
    AddBall,
    SplashEnergy,
    LaserLine,
    LaserCross,
    LaserDiagonal,
    LaserCircle,
    Random90,
    Random360,
    Gate1,
    Gate2,
    Gate3,
    Arrows,
    SplashBall,
    Count,
};
constexpr std::size_t kFeatureCount = static_cast<std::size_t>(Feature::Count);

struct Intro {
    Feature feature;
    int level;
};
// The level that first brings each thing. Up to 20 the hand-drawn levels bring them; from 21 the
// generator makes that level about the new thing.
constexpr Intro kIntros[] = {
    {Feature::AddBall, 3},      {Feature::Triangle, 6},       {Feature::RegularTriangle, 7},
    {Feature::SplashEnergy, 8}, {Feature::EvBomb, 11},        {Feature::EvLine, 12},
    {Feature::Diamond, 13},     {Feature::LaserLine, 14},     {Feature::BigBrick, 15},
    {Feature::EvMissile, 16},   {Feature::EvGems, 16},        {Feature::Circle, 17},
    {Feature::EvCross, 18},     {Feature::EvDiagonal, 18},    {Feature::LaserCross, 21},
    {Feature::EvLightning, 22}, {Feature::Random90, 23},      {Feature::EvLaser, 24},
    {Feature::OpenClose, 25},   {Feature::LaserDiagonal, 26}, {Feature::LaserCircle, 27},
    {Feature::EvFix, 28},       {Feature::Random360, 29},     {Feature::SplashBall, 31},
    {Feature::EvLocks, 32},     {Feature::Gate1, 33},         {Feature::Transparency, 34},
    {Feature::Arrows, 36},      {Feature::Unbreakable, 37},   {Feature::EvSaw, 38},
    {Feature::EvGift, 39},      {Feature::Gate2, 41},         {Feature::Gate3, 43},
    {Feature::BombMap, 45},
};
// The counterpart of Intro for map widths. The usual width of 11 is not listed, because it needs
// no introduction.
struct WidthIntro {
    int width;
    int level;
};
constexpr WidthIntro kWidthIntros[] = {{9, 35}, {12, 47}, {10, 53}, {13, 57}};

int IntroLevel(Feature feature) {
    for (const Intro& intro : kIntros) {
        if (intro.feature == feature) {
            return intro.level;
        }
    }
    // A feature missing from kIntros gets a level far beyond any real one, so the level checks
    // treat it as not yet introduced.
    return 1 << 30;
}

std::uint64_t LevelSeed(std::uint64_t seed, int level) {
    // splitmix64 of the pair, so neighbouring levels get unrelated streams.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(level + 1);
    // The unsigned products wrap modulo 2^64, which the mixing relies on. Changing a constant or a
    // shift here gives every procedural level a different map.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Holds what is decided before any brick is laid. The placement passes read it and do not change
// it; the unit of an amount depends on the feature, as BaseAmount describes.
struct Plan {
    int level = 0;
    bool hard = false;
    bool intro = false;
    bool bombMap = false;
    int width = 11;
    int height = 20;
    int visibleRows = 13;
    int startRow = 4;
    float density = 0.5f;
    float hpFactor = 0.5f;
    std::array<int, kFeatureCount> amount{};  // 0: not in this level

    int& Amount(Feature f) { return amount[static_cast<std::size_t>(f)]; }
    int Amount(Feature f) const { return amount[static_cast<std::size_t>(f)]; }
};

// The features left out are not drawn as themes: MakePlan sets the amounts of extra balls, splash
// energy and gems by rules of their own, and a bomb map is a flag in the plan.
bool IsThemeFeature(Feature f) {
    return f != Feature::AddBall && f != Feature::SplashEnergy && f != Feature::EvGems &&
           f != Feature::BombMap;
}

// How much of a feature a level that uses it gets: a share in percent of the squares for the
// shapes, a number of pairs for mirrored things, a count for the rest.
int BaseAmount(Feature f, Rng& rng) {
    switch (f) {
        case Feature::Triangle:
        case Feature::RegularTriangle:
        case Feature::Diamond:
        case Feature::Circle:
            // These are percentages that PlaceShapes stacks on each other, so four shapes at the
            // upper end of 25 would just use up all 100.
            return rng.Range(12, 25);
        case Feature::OpenClose:
        case Feature::Transparency:
            return rng.Range(3, 6);
        case Feature::Unbreakable:
        case Feature::BigBrick:
        case Feature::Arrows:
        case Feature::EvLightning:
        case Feature::EvFix:
        case Feature::EvLaser:
        case Feature::LaserCross:
        case Feature::LaserDiagonal:
        case Feature::Random360:
            return rng.Range(1, 2);
        case Feature::EvBomb:
        case Feature::EvLine:
        case Feature::EvSaw:
            return rng.Range(2, 4);
        case Feature::EvGift:
            return rng.Range(2, 3);
        case Feature::EvLocks:
            return rng.Range(2, 3);
        case Feature::Gate1:
        case Feature::Gate2:
        case Feature::Gate3:
            // A gate number can appear once on a map, as PlaceItems stops after its first pair.
            return 1;
        default:
            return rng.Range(1, 3);
    }
}

// Draws from rng in a fixed order, and some draws happen only when the conditions before them
// hold. Adding, removing or moving a draw shifts everything that follows, in the plan and in the
// placement passes, so existing seeds would give other maps.
Plan MakePlan(int level, const DifficultyCurve& curve, const std::vector<float>& hpScale, Rng& rng) {
    Plan p;
    p.level = level;
    p.hard = IsHardLevel(level);
    const CurvePoint c = curve.At(level);

    std::vector<Feature> intros;
    for (const Intro& intro : kIntros) {
        if (intro.level == level) {
            intros.push_back(intro.feature);
        }
    }
    int widthIntro = 0;
    std::vector<int> widths;
    for (const WidthIntro& w : kWidthIntros) {
        if (w.level == level) {
            widthIntro = w.width;
        }
        if (w.level <= level) {
            widths.push_back(w.width);
        }
    }
    p.intro = IsIntroLevel(level);

    p.width = 11;
    if (widthIntro != 0) {
        // A width introduced on this very level wins. Otherwise a level that is not hard has a 12
        // percent chance of one of the widths introduced so far; below level 35 the list is empty
        // and no random number is used.
        p.width = widthIntro;
    } else if (!widths.empty() && !p.hard && rng.Value() < 0.12f) {
        p.width = widths[static_cast<std::size_t>(rng.Range(0, static_cast<int>(widths.size()) - 1))];
    }
    p.visibleRows = GetMapY(p.width);
    const bool bombIntro = std::find(intros.begin(), intros.end(), Feature::BombMap) != intros.end();
    // After its introduction a bomb map turns up on about 7 percent of the levels that are neither
    // hard nor intro levels.
    p.bombMap =
        bombIntro || (level > IntroLevel(Feature::BombMap) && !p.hard && !p.intro && rng.Value() < 0.07f);

    // The curve gives its rows for a field 13 rows high. A field with more or fewer visible rows
    // scales them to keep the same number of screens: 26 rows with 15 visible become round(26 * 15
    // / 13) = 30.
    const float rowScale = static_cast<float>(p.visibleRows) / 13.0f;
    p.height = static_cast<int>(std::lround(static_cast<float>(c.rows) * rowScale)) + rng.Range(-3, 3) +
               (p.hard ? 4 : 0);
    // Keeps at least two rows above the visible field, even after the random shortening by up to
    // three rows.
    p.height = std::max(p.height, p.visibleRows + 2);
    // The first bricks sit six or seven rows up: a few turns to find the angles before the first
    // row is in danger. Hard levels start a row lower.
    p.startRow = p.hard ? 5 : rng.Range(6, 7);
    // The cap leaves some gaps in the plain patterns however high the curve and the additions go.
    p.density = std::min(0.85f, c.density + (p.hard ? 0.05f : 0.0f) + (p.bombMap ? 0.08f : 0.0f));

    float hp = c.hpFactor * rng.Range(0.93f, 1.07f);
    if (p.hard) {
        hp *= curve.hardFactor;
    }
    // The level right after a hard one is a breather. The factors multiply, so level 21, which is
    // also an intro level, gets 0.8 * 0.75 = 0.6 of the curve with the default factors.
    if (level % 10 == 1) {
        hp *= curve.breatherFactor;
    }
    if (p.intro) {
        hp *= curve.introFactor;
    }
    if (p.bombMap) {
        hp *= 1.1f;  // the bomb brick clears the field once it breaks
    }
    // hpScale is indexed by the level itself, with entry 0 not belonging to a real level. Levels
    // beyond its end keep their value unscaled.
    if (static_cast<std::size_t>(level) < hpScale.size()) {
        hp *= hpScale[static_cast<std::size_t>(level)];
    }
    p.hpFactor = hp;

    // Themes: the new things first, then a few known ones, favouring the recent.
    for (Feature f : intros) {
        if (IsThemeFeature(f)) {
            // New things get twice the normal amount so that the level is about them. The limit of
            // 40 holds the doubled shape shares down, as 2 * 25 would turn half of the squares,
            // and lightning stops at 3.
            p.Amount(f) = std::min(BaseAmount(f, rng) * 2, f == Feature::EvLightning ? 3 : 40);
        }
    }
    // A hard level 200 gets 2 + 1 + 1 + 1 = 5 themes; level 21 gets 2 - 1 = 1 on top of the thing
    // it introduces.
    int themes = 2 + (level >= 60 ? 1 : 0) + (level >= 200 ? 1 : 0) + (p.hard ? 1 : 0) - (p.intro ? 1 : 0);
    while (themes > 0) {
        std::vector<Feature> pool;
        std::vector<int> weights;
        for (std::size_t i = 0; i < kFeatureCount; ++i) {
            const auto f = static_cast<Feature>(i);
            const int intro = IntroLevel(f);
            // A nonzero amount marks a feature as chosen already. BaseAmount returns at least 1,
            // so no feature is picked twice and the pool shrinks with every theme until the loop
            // ends.
            if (!IsThemeFeature(f) || intro > level || p.Amount(f) != 0) {
                continue;
            }
            pool.push_back(f);
            // A feature introduced fewer than 40 levels ago is three times as likely as an older
            // one.
            weights.push_back(level - intro < 40 ? 3 : 1);
        }
        if (pool.empty()) {
            break;
        }
        int total = 0;
        for (int w : weights) {
            total += w;
        }
        // Weighted pick: the number is reduced by one weight after another until it falls inside
        // one. With weights 3, 1, 3 the total is 7, and a pick of 4 becomes 1, then 0, and stops
        // at the third feature.
        int pick = rng.Range(0, total - 1);
        std::size_t k = 0;
        while (pick >= weights[k]) {
            pick -= weights[k];
            ++k;
        }
        p.Amount(pool[k]) = BaseAmount(pool[k], rng);
        --themes;
    }

    // Long maps get more of each event and item so they stay spread out.
    const float spread = std::max(1.0f, static_cast<float>(p.height) / 28.0f);
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const auto f = static_cast<Feature>(i);
        // Shapes, pairs and big bricks come before EvBomb in the enum and stay as they are. So do
        // locks, lightning, fixed bricks and gates, whose numbers should not grow with the length
        // of the map.
        if (f >= Feature::EvBomb && f != Feature::EvLocks && f != Feature::EvLightning &&
            f != Feature::EvFix && f != Feature::Gate1 && f != Feature::Gate2 && f != Feature::Gate3) {
            p.amount[i] = static_cast<int>(std::lround(static_cast<float>(p.amount[i]) * spread));
        }
    }

    // Set after the scaling above, as this count already follows the height: 28 rows give 28 / 5 =
    // 5, plus one on a hard level. Rings that LayBands puts into pockets come on top.
    p.Amount(Feature::AddBall) = std::max(2, p.height / 5) + (p.hard ? 1 : 0);
    if (IntroLevel(Feature::SplashEnergy) <= level && (p.hard || rng.Value() < 0.5f)) {
        p.Amount(Feature::SplashEnergy) = rng.Range(5, 7);
    }
    if (IntroLevel(Feature::EvGems) <= level) {
        p.Amount(Feature::EvGems) = rng.Range(2, 3);
    }
    return p;
}

// The map while it is being built: bricks and items by cell; a large brick fills all its cells.
class Builder {
public:
    // Every cell holds either the index of its brick in m_bricks or one of the two negative
    // markers. The size is fixed here and Finish cuts off unused rows at the top.
    Builder(int width, int height)
        : m_width(width), m_height(height), m_cells(static_cast<std::size_t>(width * height), kEmpty) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Mirror(int x) const { return m_width - 1 - x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    bool Empty(int x, int y) const { return Inside(x, y) && At(x, y) == kEmpty; }
    // Free for balls: an empty cell, or beyond the bottom or top of the map; the side walls are not.
    bool Open(int x, int y) const {
        if (x < 0 || x >= m_width) {
            return false;
        }
        return y < 0 || y >= m_height || At(x, y) == kEmpty;
    }

    // The plain one-cell square at a cell, or null.
    TableGameBrick* PlainSquare(int x, int y) {
        // This test is what keeps the passes apart: once a brick gets another shape or an event it
        // is no longer plain, so later passes do not find it. Colour, rotation and hit points do
        // not count.
        TableGameBrick* b = BrickAt(x, y);
        return b && b->t == 0 && b->w == 1 && b->h == 1 && b->e == -1 ? b : nullptr;
    }
    // The pointer leads into m_bricks, so it must not be kept across AddBrick, which may move the
    // vector.
    TableGameBrick* BrickAt(int x, int y) {
        if (!Inside(x, y) || At(x, y) < 0) {
            return nullptr;
        }
        Entry& e = m_bricks[static_cast<std::size_t>(At(x, y))];
        return e.alive ? &e.brick : nullptr;
    }
    // Gives -1 for empty cells, items and cells outside the map, the same value that marks a brick
    // without a band.
    int BandOf(int x, int y) const {
        return Inside(x, y) && At(x, y) >= 0 ? m_bricks[static_cast<std::size_t>(At(x, y))].band : -1;
    }

    // The cells are written without any check. The caller makes sure that the rectangle lies
    // inside the map and holds no other living brick.
    void AddBrick(const TableGameBrick& brick, int band) {
        const int id = static_cast<int>(m_bricks.size());
        m_bricks.push_back(Entry{brick, band, true});
        for (int i = 0; i < brick.w; ++i) {
            for (int j = 0; j < brick.h; ++j) {
                At(brick.x + i, brick.y + j) = id;
            }
        }
    }
    // Clears a rectangle of bricks (whole bricks go, even the parts outside it).
    void Clear(int x, int y, int w, int h) {
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < h; ++j) {
                const int id = At(x + i, y + j);
                if (id >= 0) {
                    Entry& e = m_bricks[static_cast<std::size_t>(id)];
                    // The entry stays in the vector and is only marked dead, because removing it
                    // would shift the indexes stored in the cells of later bricks.
                    e.alive = false;
                    for (int a = 0; a < e.brick.w; ++a) {
                        for (int b = 0; b < e.brick.h; ++b) {
                            At(e.brick.x + a, e.brick.y + b) = kEmpty;
                        }
                    }
                }
            }
        }
    }
    // The cell must be inside the map and empty. Its marker makes Empty and Open false, so nothing
    // else is put there by passes that ask first.
    void AddItem(int x, int y, BUFF_TYPE type) {
        At(x, y) = kItem;
        m_items.push_back(TableGameBuff{x, y, static_cast<int>(type)});
    }

    // Visits living bricks in the order they were added. AssignHp draws a random number per brick,
    // so this order is part of what makes a seed repeatable. The callback may change a brick but
    // must not add one, as that could move the vector during the loop.
    template <class F>
    void ForEachBrick(F&& f) {
        for (Entry& e : m_bricks) {
            if (e.alive) {
                f(e.brick, e.band);
            }
        }
    }
    const std::vector<TableGameBuff>& Items() const { return m_items; }

    // The finished map, entries by row then column, cut after its last used row.
    TableMap Finish(int level) {
        TableMap map;
        map.l = level;
        map.w = m_width;
        int top = 0;
        for (Entry& e : m_bricks) {
            if (e.alive) {
                map.br.push_back(e.brick);
                top = std::max(top, e.brick.y + e.brick.h);
            }
        }
        for (const TableGameBuff& item : m_items) {
            map.bu.push_back(item);
            top = std::max(top, item.y + 1);
        }
        // The height comes from what is really on the map, counting the full height of large
        // bricks, and may be less than planned. An empty map still gets one row.
        map.h = std::max(1, top);
        std::sort(map.br.begin(), map.br.end(), [](const TableGameBrick& a, const TableGameBrick& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        std::sort(map.bu.begin(), map.bu.end(), [](const TableGameBuff& a, const TableGameBuff& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        return map;
    }

private:
    // Both markers are negative so that `>= 0` is enough to tell a brick index from the rest.
    static constexpr int kEmpty = -1;
    static constexpr int kItem = -2;
    struct Entry {
        TableGameBrick brick;
        int band = 0;
        bool alive = true;
    };
    // No bounds check: callers test Inside first or pass coordinates known to be on the map. Cells
    // are stored row by row from the bottom.
    int& At(int x, int y) { return m_cells[static_cast<std::size_t>(y * m_width + x)]; }
    int At(int x, int y) const { return m_cells[static_cast<std::size_t>(y * m_width + x)]; }

    int m_width;
    int m_height;
    std::vector<int> m_cells;
    std::vector<Entry> m_bricks;
    std::vector<TableGameBuff> m_items;
};

// A horizontal strip of the map filled with one pattern. Its bricks share a colour, and its
// hpScale makes whole strips softer or tougher when AssignHp runs.
struct Band {
    int y0 = 0;
    int y1 = 0;  // exclusive
    int colour = 0;
    float hpScale = 1.0f;
};

// Stacks bands from the start row to the top of the map and returns them in the order of the band
// index kept with each brick. Bricks get 1 hit point here; AssignHp sets the real value.
std::vector<Band> LayBands(const Plan& p, Builder& m, Rng& rng) {
    std::vector<Band> bands;
    // The left half includes the middle column of an odd width: width 11 gives 6 columns, 0 to 5,
    // and width 12 also gives 6.
    const int half = (p.width + 1) / 2;
    int y = p.startRow;
    int previous = -1;
    while (y < p.height) {
        Band band;
        band.y0 = y;
        band.colour = rng.Range(0, 8);
        band.hpScale = p.hard ? rng.Range(0.9f, 1.35f) : rng.Range(0.85f, 1.2f);
        // The shaped patterns come more often than the plain ones; no pattern twice in a row.
        int pattern =
            rng.Value() < 0.6f ? rng.Range(kCorridors, kPatternCount - 1) : rng.Range(0, kCorridors - 1);
        if (pattern == previous) {
            pattern = (pattern + 1) % kPatternCount;
        }
        // A wall is built of fixed bricks, so it has to wait for the level that introduces them.
        if (pattern == kWall && p.level < IntroLevel(Feature::EvFix)) {
            pattern = kIslands;
        }
        previous = pattern;
        int picture = rng.Range(0, static_cast<int>(std::size(kPictures)) - 1);
        // Steps on, wrapping around, to a picture that fits. At least one picture must be as
        // narrow as the narrowest map, or this loop would not end.
        while (kPictures[picture].width > p.width) {
            picture = (picture + 1) % static_cast<int>(std::size(kPictures));
        }
        band.y1 = std::min(p.height, y + PatternRows(pattern, picture, rng));
        const int rows = band.y1 - band.y0;
        const int bandIndex = static_cast<int>(bands.size());
        // Skipping occupied cells lets callers mirror without special cases: in the middle column
        // x and its mirror are the same cell, and the second call does nothing.
        auto add = [&](int x, int by, int event) {
            if (m.Empty(x, by)) {
                m.AddBrick(TableGameBrick{x, by, 1, 1, 1, 0, band.colour, 0, event}, bandIndex);
            }
        };
        if (pattern == kPicture) {
            const Picture& pic = kPictures[picture];
            // Centres the picture; an odd column left over goes to the right, so a picture 8 wide
            // on a map 11 wide starts at column 1 and leaves 2 free.
            const int x0 = (p.width - pic.width) / 2;
            for (int j = 0; j < rows; ++j) {
                for (int i = 0; i < pic.width; ++i) {
                    // Pictures are stored with the top row first while map rows count up from the
                    // bottom, so j = 0 reads the last stored row. A band cut short by the top of
                    // the map therefore loses the upper part of the picture.
                    if (pic.rows[(pic.height - 1 - j) * pic.width + i] == '#') {
                        add(x0 + i, band.y0 + j, -1);
                    }
                }
            }
        } else if (pattern == kPocket) {
            // A ring around an extra-ball item on each side, its bottom cell left open.
            const int cx = std::max(1, half / 2);
            for (int x : {cx, m.Mirror(cx)}) {
                // The ring is three rows high, so a band cut shorter by the top of the map gets
                // none.
                if (rows < 3 || !m.Empty(x, band.y0 + 1)) {
                    continue;
                }
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = 0; dy <= 2; ++dy) {
                        // Leaves out the centre, where the item goes, and the cell below it, the
                        // way in for balls. That makes seven bricks: with width 11 the centres are
                        // columns 3 and 7.
                        if ((dx != 0 || dy != 1) && (dx != 0 || dy != 0)) {
                            add(x + dx, band.y0 + dy, -1);
                        }
                    }
                }
                m.AddItem(x, band.y0 + 1, BUFF_TYPE::ADD_BALL_1);
                // In the middle column both sides are the same pocket, so one round is enough.
                if (x == m.Mirror(x)) {
                    break;
                }
            }
        } else {
            int filled = 0;
            for (int j = 0; j < rows; ++j) {
                for (int i = 0; i < half; ++i) {
                    filled += PatternHas(pattern, i, j, rows, half) ? 1 : 0;
                }
            }
            // The part of the left half that the pattern fills before any thinning; the max avoids
            // a division by zero.
            const float share = static_cast<float>(filled) / static_cast<float>(std::max(1, rows * half));
            // Shapes are drawn whole so they read as shapes; the plain patterns thin out to the density.
            const float keep = pattern == kScattered ? p.density
                               : pattern >= kCorridors
                                   ? 1.0f
                                   : std::clamp(p.density / std::max(0.05f, share), 0.6f, 1.0f);
            const int event = pattern == kWall ? static_cast<int>(BRICK_EVENT_TYPE::fix) : -1;
            for (int j = 0; j < rows; ++j) {
                for (int i = 0; i < half; ++i) {
                    if (!PatternHas(pattern, i, j, rows, half) || rng.Value() >= keep) {
                        continue;
                    }
                    // One draw decides for both cells, which keeps the band symmetric.
                    for (int x : {i, m.Mirror(i)}) {
                        add(x, band.y0 + j, event);
                    }
                }
            }
        }
        bands.push_back(band);
        y = band.y1;
        // Gaps let balls get between the bands.
        if (rng.Value() < 0.55f || pattern == kWall) {
            // A wall is followed by a gap every time; other bands get one a little more than half
            // the time.
            y += rng.Range(1, 2);
        }
    }
    return bands;
}

// Rotation of a right triangle whose long side faces the open neighbours; balls come from below,
// so downward faces come first. Rotation 0 has its right angle at the bottom left.
int TriangleRotation(Builder& m, int x, int y, Rng& rng) {
    const bool below = m.Open(x, y - 1);
    const bool above = m.Open(x, y + 1);
    const bool left = m.Open(x - 1, y);
    const bool right = m.Open(x + 1, y);
    const bool leftSide = 2 * x < m.Width() - 1;
    const bool middle = 2 * x == m.Width() - 1;
    // Decides between two equally open sides: cells in the left half face left, those in the right
    // half right, and the middle column tosses a coin. In width 11, column 2 with everything open
    // around it gets rotation 2, its long side towards the bottom left.
    const bool faceLeft = middle ? rng.Value() < 0.5f : leftSide;
    if (below && left && (faceLeft || !right)) {
        return 2;
    }
    if (below && right) {
        return 3;
    }
    if (above && left && (faceLeft || !right)) {
        return 1;
    }
    if (above && right) {
        return 0;
    }
    // No open side above or below meets an open side to the left or right, so no rotation is
    // better than another.
    return rng.Range(0, 3);
}

// Rotation of a pointed triangle: the point towards the open side, downwards first. Rotation 0
// points up, 1 left, 2 down, 3 right.
int RegularTriangleRotation(Builder& m, int x, int y, Rng& rng) {
    if (m.Open(x, y - 1)) {
        return 2;
    }
    const bool left = m.Open(x - 1, y);
    const bool right = m.Open(x + 1, y);
    if (left && right) {
        // With both sides open the point goes towards the nearer side wall; the middle column
        // points right.
        return 2 * x < m.Width() - 1 ? 1 : 3;
    }
    if (left) {
        return 1;
    }
    if (right) {
        return 3;
    }
    return m.Open(x, y + 1) ? 0 : rng.Range(0, 3);
}

// Mirror images of the turned shapes, so mirrored pairs look mirrored.
int MirrorRotation(int t, int r) {
    // Left and right swap while up and down stay. A right triangle exchanges 0 with 1 and 2 with
    // 3, a pointed one only 1 with 3. The rotation must be 0 to 3, as it indexes the table.
    if (t == static_cast<int>(BRICK_SHAPE::triangle)) {
        constexpr int kMirror[4] = {1, 0, 3, 2};
        return kMirror[r];
    }
    if (t == static_cast<int>(BRICK_SHAPE::regular_triangle)) {
        constexpr int kMirror[4] = {0, 3, 2, 1};
        return kMirror[r];
    }
    return r;
}

// Left-half cells (and the middle column) whose pair holds plain squares, in scan order.
std::vector<std::pair<int, int>> SquarePairs(Builder& m, int y0, int y1) {
    // The list is a snapshot: a caller that turns one of these squares into something else has to
    // take care not to use it again. In the middle column of an odd width the pair is a single
    // cell.
    std::vector<std::pair<int, int>> cells;
    const int half = (m.Width() + 1) / 2;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < half; ++x) {
            if (m.PlainSquare(x, y) && m.PlainSquare(m.Mirror(x), y)) {
                cells.emplace_back(x, y);
            }
        }
    }
    return cells;
}

template <class T>
T Take(std::vector<T>& from, Rng& rng) {
    // The list must not be empty, since the range would then end at -1. Erasing keeps the order of
    // the rest, so later picks repeat for the same seed.
    const std::size_t k = static_cast<std::size_t>(rng.Range(0, static_cast<int>(from.size()) - 1));
    T value = from[k];
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(k));
    return value;
}

void PlaceBombBricks(const Plan& p, Builder& m) {
    // The first bomb waits near the top of the starting field; longer maps get another every
    // fourteen rows.
    const int x = p.width / 2 - 1;
    // With start row 6 and 13 visible rows the first bomb sits at max(8, 9) = 9; on a map of 28
    // rows a second follows at 23, and 37 would be too high.
    for (int y = std::max(p.startRow + 2, p.visibleRows - 4); y + 2 <= p.height; y += 14) {
        m.Clear(x, y, 2, 2);
        // The bomb belongs to no band, so AssignHp gives it a neutral band scale. Being no plain
        // square, it is also left alone by the later passes.
        m.AddBrick(TableGameBrick{x, y, 1, 2, 2, static_cast<int>(BRICK_SHAPE::bomb), 0, 0, -1}, -1);
    }
}

void PlaceBigBricks(const Plan& p, Builder& m, Rng& rng) {
    struct Size {
        int w, h, level;
    };
    constexpr Size kSizes[] = {{2, 2, 15}, {2, 1, 15}, {1, 2, 15}, {3, 2, 40}, {3, 3, 80}, {4, 2, 150}};
    std::vector<Size> sizes;
    for (const Size& s : kSizes) {
        // Larger sizes unlock with the level, and none is wider than half the map, so a mirrored
        // pair has room.
        if (s.level <= p.level && s.w <= p.width / 2) {
            sizes.push_back(s);
        }
    }
    if (sizes.empty()) {
        return;
    }
    // Accepts empty cells and plain squares. Items, bombs, fixed bricks of a wall and large bricks
    // placed earlier make the place unfit.
    auto fits = [&](int x, int y, int w, int h) {
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < h; ++j) {
                if (!m.Empty(x + i, y + j) && !m.PlainSquare(x + i, y + j)) {
                    return false;
                }
            }
        }
        return true;
    };
    int pairs = p.Amount(Feature::BigBrick);
    // Many random places fail on a dense map, so the attempts are limited and a level may end up
    // with fewer pairs than planned.
    for (int attempt = 0; attempt < 60 && pairs > 0; ++attempt) {
        const Size s = sizes[static_cast<std::size_t>(rng.Range(0, static_cast<int>(sizes.size()) - 1))];
        if (p.height - s.h < p.startRow) {
            continue;
        }
        const int y = rng.Range(p.startRow, p.height - s.h);
        const int x = rng.Range(0, (p.width + 1) / 2 - 1);
        // The mirrored left edge takes the width of the brick into account: on width 11 a brick 2
        // wide at column 3 has its twin at 11 - 3 - 2 = 6.
        const int mx = p.width - x - s.w;
        if (x + s.w > p.width || mx < 0) {
            continue;
        }
        // Either one brick across the middle or two that do not touch.
        const bool single = mx == x;
        // Rejects pairs that would share a column. Standing edge to edge passes: on width 12 a
        // brick 2 wide at column 4 ends where its twin begins, at 6.
        if (!single && x + s.w > mx) {
            continue;
        }
        if (!fits(x, y, s.w, s.h) || (!single && !fits(mx, y, s.w, s.h))) {
            continue;
        }
        // The band has to be read before Clear empties the cell. It is taken from the left brick's
        // lower left corner, for both of the pair, and is -1 when that cell was empty.
        const int band = m.BandOf(x, y);
        for (int bx : {x, mx}) {
            m.Clear(bx, y, s.w, s.h);
            m.AddBrick(TableGameBrick{bx, y, 1, s.w, s.h, 0, rng.Range(0, 8), 0, -1}, band);
            if (single) {
                break;
            }
        }
        --pairs;
    }
}

// Unbreakable bricks stay where they start, so they go in the starting field below its top row,
// never next to another one: alone they cannot wall anything in.
void PlaceUnbreakables(const Plan& p, Builder& m, Rng& rng) {
    // The highest row allowed is the second from the top of the starting field, or the last map
    // row if that is lower.
    const int top = std::min(p.visibleRows - 2, p.height - 1);
    std::vector<std::pair<int, int>> candidates = SquarePairs(m, p.startRow + 1, top + 1);
    std::vector<std::pair<int, int>> placed;
    auto lonely = [&](int x, int y) {
        // Diagonal neighbours count as touching too, because both distances must exceed nothing
        // more than 1 to be refused.
        for (const auto& [px, py] : placed) {
            if (std::abs(px - x) <= 1 && std::abs(py - y) <= 1) {
                return false;
            }
        }
        return true;
    };
    int pairs = p.Amount(Feature::Unbreakable);
    while (pairs > 0 && !candidates.empty()) {
        const auto [x, y] = Take(candidates, rng);
        const int mx = m.Mirror(x);
        if (mx != x && std::abs(mx - x) <= 1) {
            continue;  // the pair would touch
        }
        if (!lonely(x, y) || !lonely(mx, y)) {
            continue;
        }
        for (int bx : {x, mx}) {
            if (TableGameBrick* b = m.PlainSquare(bx, y)) {  // once in the middle column
                b->t = static_cast<int>(BRICK_SHAPE::unbreakable);
                placed.emplace_back(bx, y);
            }
        }
        --pairs;
    }
}

// Works on pairs: the left cell picks shape and rotation and its mirror follows. Turning a brick
// into another shape does not free its cell, so the rotations do not depend on which neighbours
// were done before.
void PlaceShapes(const Plan& p, Builder& m, Rng& rng) {
    struct Choice {
        Feature feature;
        BRICK_SHAPE shape;
    };
    const Choice kChoices[] = {{Feature::Triangle, BRICK_SHAPE::triangle},
                               {Feature::RegularTriangle, BRICK_SHAPE::regular_triangle},
                               {Feature::Diamond, BRICK_SHAPE::diamond},
                               {Feature::Circle, BRICK_SHAPE::circle}};
    for (const auto& [x, y] : SquarePairs(m, 0, p.height)) {
        // One roll from 0 to 100 runs through the shares laid end to end. With 20 percent
        // triangles and 15 percent diamonds, a roll of 27 passes the triangles, leaves 7 and hits
        // the diamonds; from 35 on the pair stays square.
        float roll = rng.Value() * 100.0f;
        for (const Choice& choice : kChoices) {
            const int share = p.Amount(choice.feature);
            if (share == 0) {
                continue;
            }
            if (roll >= static_cast<float>(share)) {
                roll -= static_cast<float>(share);
                continue;
            }
            const int t = static_cast<int>(choice.shape);
            int r = 0;
            if (choice.shape == BRICK_SHAPE::triangle) {
                r = TriangleRotation(m, x, y, rng);
            } else if (choice.shape == BRICK_SHAPE::regular_triangle) {
                r = RegularTriangleRotation(m, x, y, rng);
            } else if (choice.shape == BRICK_SHAPE::diamond) {
                r = rng.Range(0, 3);
            }
            // Neither pointer is null: SquarePairs listed pairs of plain squares, and each pair is
            // changed at most once, here.
            TableGameBrick* left = m.PlainSquare(x, y);
            TableGameBrick* right = m.PlainSquare(m.Mirror(x), y);
            left->t = t;
            left->r = r;
            if (right != left) {
                right->t = t;
                right->r = MirrorRotation(t, r);
            }
            break;
        }
    }
    // Open/close and see-through bricks, in mirrored pairs.
    for (const auto& [feature, shape] : {std::pair{Feature::OpenClose, BRICK_SHAPE::open_and_close},
                                         std::pair{Feature::Transparency, BRICK_SHAPE::transparency}}) {
        std::vector<std::pair<int, int>> candidates = SquarePairs(m, 0, p.height);
        // Amounts count pairs here, not percent. The pairs come from the squares that the shapes
        // above have left over.
        for (int n = p.Amount(feature); n > 0 && !candidates.empty(); --n) {
            const auto [x, y] = Take(candidates, rng);
            m.PlainSquare(x, y)->t = static_cast<int>(shape);
            // Null in the middle column, where the line before has just changed the same brick.
            if (TableGameBrick* other = m.PlainSquare(m.Mirror(x), y)) {
                other->t = static_cast<int>(shape);
            }
        }
    }
}

// Unlike shapes, events are not mirrored. All of them draw from one shrinking list of plain
// squares, so a brick carries at most one event and the earlier kinds get the first choice.
void PlaceEvents(const Plan& p, Builder& m, Rng& rng) {
    using E = BRICK_EVENT_TYPE;
    std::vector<std::pair<int, int>> squares;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (m.PlainSquare(x, y)) {
                squares.emplace_back(x, y);
            }
        }
    }
    // The lookup is not checked, so the square must still be plain. Taking each cell out of its
    // list before setting it ensures that.
    auto set = [&](int x, int y, E e) { m.PlainSquare(x, y)->e = static_cast<int>(e); };
    // Columns where bricks can be held up (unbreakable or fixed bricks) stay free of locks, so
    // every lock is in the field before its key can break.
    std::vector<bool> heldColumn(static_cast<std::size_t>(p.width), false);
    m.ForEachBrick([&](TableGameBrick& b, int) {
        if (b.t == static_cast<int>(BRICK_SHAPE::unbreakable) ||
            b.e == static_cast<int>(BRICK_EVENT_TYPE::fix)) {
            heldColumn[static_cast<std::size_t>(b.x)] = true;
        }
    });
    std::vector<bool> lockColumn(static_cast<std::size_t>(p.width), false);

    if (const int locks = p.Amount(Feature::EvLocks); locks > 0) {
        std::vector<std::pair<int, int>> keys;
        for (const auto& [x, y] : squares) {
            // Keys start at least three rows above the first bricks, which leaves room for locks
            // beneath them.
            if (y >= p.startRow + 3 && !heldColumn[static_cast<std::size_t>(x)]) {
                keys.emplace_back(x, y);
            }
        }
        while (!keys.empty()) {
            const auto [kx, ky] = Take(keys, rng);
            std::vector<std::pair<int, int>> near;
            for (const auto& [x, y] : squares) {
                // Locks go on the key's row or up to six rows below it: a key at row 12 can have
                // locks on rows 6 to 12.
                if (y <= ky && y >= ky - 6 && !(x == kx && y == ky) &&
                    !heldColumn[static_cast<std::size_t>(x)]) {
                    near.emplace_back(x, y);
                }
            }
            // A key with fewer than two possible locks is dropped and another tried. If none
            // qualifies, the map has neither key nor locks.
            if (near.size() < 2) {
                continue;
            }
            set(kx, ky, E::key);
            lockColumn[static_cast<std::size_t>(kx)] = true;
            for (int n = locks; n > 0 && !near.empty(); --n) {
                const auto [x, y] = Take(near, rng);
                set(x, y, E::locks);
                lockColumn[static_cast<std::size_t>(x)] = true;
            }
            // One key serves the whole map, so the search ends with the first that works.
            break;
        }
    }
    // The key and its locks are no longer plain, and set would hit a null pointer if the events
    // below drew them again.
    squares.erase(std::remove_if(squares.begin(), squares.end(),
                                 [&](const auto& c) { return !m.PlainSquare(c.first, c.second); }),
                  squares.end());

    // Calls pick until it has accepted count squares or the list is empty. A refused square is
    // already out of the list, so the loop ends, but it is also lost to the events placed after
    // this one.
    auto place = [&](int count, auto&& pick) {
        for (int n = 0; n < count && !squares.empty(); ++n) {
            const auto [x, y] = Take(squares, rng);
            if (!pick(x, y, n)) {
                --n;  // this square does not suit; try another
            }
        }
    };
    place(p.Amount(Feature::EvFix), [&](int x, int y, int) {
        // The other half of the column rule: no fixed brick goes into a column that holds the key
        // or a lock.
        if (lockColumn[static_cast<std::size_t>(x)]) {
            return false;
        }
        set(x, y, E::fix);
        return true;
    });
    place(p.Amount(Feature::EvSaw), [&](int x, int y, int) {
        // Teeth on an open side, the lower side first.
        if (m.Open(x, y - 1)) {
            set(x, y, E::saw_down);
        } else if (m.Open(x - 1, y)) {
            set(x, y, E::saw_left);
        } else if (m.Open(x + 1, y)) {
            set(x, y, E::saw_right);
        } else if (m.Open(x, y + 1)) {
            set(x, y, E::saw_up);
        } else {
            return false;
        }
        return true;
    });
    // n counts accepted squares, so a feature with two events alternates between them: 3 line
    // blasts become row, column, row.
    auto simple = [&](Feature feature, E first, E second) {
        place(p.Amount(feature), [&](int x, int y, int n) {
            set(x, y, n % 2 == 0 ? first : second);
            return true;
        });
    };
    simple(Feature::EvBomb, E::bomb, E::bomb);
    simple(Feature::EvLine, E::bomb_left_right, E::bomb_up_down);
    simple(Feature::EvCross, E::bomb_4direction, E::bomb_4direction);
    simple(Feature::EvDiagonal, E::bomb_x, E::bomb_x);
    simple(Feature::EvMissile, E::missile, E::missile);
    simple(Feature::EvGems, E::gems, E::gems);
    simple(Feature::EvLightning, E::lightning, E::lightning);
    simple(Feature::EvLaser, E::laser, E::laser);
    simple(Feature::EvGift, E::gift, E::gift);
}

// A single roll runs against rising limits. From level 19 this gives about 4 percent fives, 6
// percent fours, 15 percent threes, 30 percent twos and 45 percent ones; before that the first two
// shares fall to the threes, making 25 percent.
BUFF_TYPE AddBallType(int level, Rng& rng) {
    const float roll = rng.Value();
    if (level >= 19 && roll < 0.04f) {
        return BUFF_TYPE::ADD_BALL_5;
    }
    if (level >= 19 && roll < 0.10f) {
        return BUFF_TYPE::ADD_BALL_4;
    }
    if (roll < 0.25f) {
        return BUFF_TYPE::ADD_BALL_3;
    }
    if (roll < 0.55f) {
        return BUFF_TYPE::ADD_BALL_2;
    }
    return BUFF_TYPE::ADD_BALL_1;
}

int AddBallValue(int buff) {
    return AddBallCount(static_cast<BUFF_TYPE>(buff));
}

void PlaceItems(const Plan& p, Builder& m, Rng& rng) {
    // Items sit in free cells from row 2 up; row 0 would lose them at the first turn change.
    const int lowest = std::max(2, p.startRow - 1);
    // An unbreakable brick just under the top row never moves, and an item above it comes to rest
    // on it in the top row: that column would take no more map rows. Keep items out of it.
    std::vector<int> heldAbove(static_cast<std::size_t>(p.width), p.height);
    for (int x = 0; x < p.width; ++x) {
        for (int y = p.visibleRows - 2; y < p.height && heldAbove[static_cast<std::size_t>(x)] == p.height;
             ++y) {
            const TableGameBrick* b = m.BrickAt(x, y);
            if (b && b->t == static_cast<int>(BRICK_SHAPE::unbreakable)) {
                heldAbove[static_cast<std::size_t>(x)] = y;
            }
        }
    }
    // Cells below the holding brick stay usable; the limit only concerns what would come down on
    // top of it.
    auto usable = [&](int x, int y) { return m.Empty(x, y) && y <= heldAbove[static_cast<std::size_t>(x)]; };
    // Both row limits are inclusive and are pulled into the allowed range first. If that leaves no
    // rows or no free cell, the result is empty and the caller decides what to do.
    auto pickEmpty = [&](int y0, int y1) -> std::optional<std::pair<int, int>> {
        y0 = std::max(y0, lowest);
        y1 = std::min(y1, p.height - 1);
        std::vector<std::pair<int, int>> cells;
        for (int y = y0; y <= y1; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (usable(x, y)) {
                    cells.emplace_back(x, y);
                }
            }
        }
        if (cells.empty()) {
            return std::nullopt;
        }
        return cells[static_cast<std::size_t>(rng.Range(0, static_cast<int>(cells.size()) - 1))];
    };
    auto scatter = [&](int count, auto&& type) {
        for (int n = 0; n < count; ++n) {
            // Spread evenly up the map.
            const int span = p.height - lowest;
            // Splits the rows into count equal parts and aims at the middle of each. With 26 rows,
            // lowest 5 and 4 items the centres are 7, 12, 18 and 23. An item that finds no free
            // cell within two rows of its centre is left out.
            const int centre = lowest + (span * (2 * n + 1)) / (2 * std::max(1, count));
            if (auto cell = pickEmpty(centre - 2, centre + 2)) {
                m.AddItem(cell->first, cell->second, type(n));
            }
        }
    };
    using B = BUFF_TYPE;
    scatter(p.Amount(Feature::AddBall), [&](int) { return AddBallType(p.level, rng); });
    scatter(p.Amount(Feature::SplashEnergy), [](int) { return B::SPLASH_ENERGY; });
    scatter(p.Amount(Feature::LaserLine),
            [](int n) { return n % 2 == 0 ? B::LASER_UPDOWN : B::LASER_LEFTRIGHT; });
    scatter(p.Amount(Feature::LaserCross), [](int) { return B::LASER_CROSS; });
    scatter(p.Amount(Feature::LaserDiagonal), [](int) { return B::LASER_X; });
    scatter(p.Amount(Feature::LaserCircle), [](int) { return B::LASER_CIRCLE; });
    scatter(p.Amount(Feature::Random90), [](int) { return B::RANDOM_90; });
    scatter(p.Amount(Feature::Random360), [](int) { return B::RANDOM_360; });
    scatter(p.Amount(Feature::SplashBall), [](int) { return B::SPLASH_BALL; });

    // Gates: the entry low in the field, its exit a few rows higher, so balls are carried up
    // among the bricks. Both come into view together.
    const std::pair<Feature, B> kGates[] = {{Feature::Gate1, B::GATE_01_ENTER},
                                            {Feature::Gate2, B::GATE_02_ENTER},
                                            {Feature::Gate3, B::GATE_03_ENTER}};
    for (const auto& [feature, enter] : kGates) {
        for (int n = p.Amount(feature); n > 0; --n) {
            // Stopping four rows below the top leaves at least one row for an exit three rows
            // above the entry.
            const int entryTop = std::min(p.height - 4, p.visibleRows - 2);
            auto in = pickEmpty(lowest, entryTop);
            if (!in) {
                break;
            }
            // The exit is 3 to 8 rows above the entry but less than a field height away. Starting
            // three rows up also means it cannot land on the entry's cell, which is not marked
            // yet.
            auto out = pickEmpty(in->second + 3, std::min(in->second + 8, in->second + p.visibleRows - 2));
            if (!out) {
                break;
            }
            m.AddItem(in->first, in->second, enter);
            // Relies on each exit following its entry directly in BUFF_TYPE. Both items are added
            // only after both cells are found, so a gate is not left without its partner.
            m.AddItem(out->first, out->second, static_cast<B>(static_cast<int>(enter) + 1));
            break;  // one pair of each number
        }
    }

    // Arrows in mirrored pairs, turning balls towards the middle.
    for (int n = p.Amount(Feature::Arrows), attempt = 0; n > 0 && attempt < 40; ++attempt) {
        auto cell = pickEmpty(lowest, p.height - 1);
        if (!cell) {
            break;
        }
        const auto [x, y] = *cell;
        const int mx = m.Mirror(x);
        // The middle column has no partner and no side to turn balls to, so it is skipped.
        if (mx == x || !usable(mx, y)) {
            continue;
        }
        const bool down = rng.Value() < 0.25f;
        // The cell may come from either half, hence the two cases. On width 11 an upward arrow at
        // column 2 points right and its partner at column 8 points left.
        const bool leftHalf = x < mx;
        const B towardsMiddle = down ? (leftHalf ? B::MOVE_RIGHT_DOWN : B::MOVE_LEFT_DOWN)
                                     : (leftHalf ? B::MOVE_RIGHT_UP : B::MOVE_LEFT_UP);
        const B mirrored = down ? (leftHalf ? B::MOVE_LEFT_DOWN : B::MOVE_RIGHT_DOWN)
                                : (leftHalf ? B::MOVE_LEFT_UP : B::MOVE_RIGHT_UP);
        m.AddItem(x, y, towardsMiddle);
        m.AddItem(mx, y, mirrored);
        --n;
    }
}

// Needs the finished map: it reads shapes, sizes and events of the bricks and the extra balls
// below them. Anything that adds bricks or rings has to run before it.
void AssignHp(const Plan& p, const std::vector<Band>& bands, Builder& m, Rng& rng) {
    // Balls a player has at a row: the level's start plus most of the rings below it.
    std::vector<int> ringsBelow(static_cast<std::size_t>(p.height + 1), 0);
    for (const TableGameBuff& item : m.Items()) {
        // Stored one row higher, so that after the running sum a row counts the rings strictly
        // below it. Rings worth 2 on row 7 and 1 on row 9 give 2 for rows 8 and 9, and 3 from row
        // 10.
        ringsBelow[static_cast<std::size_t>(item.y + 1)] += AddBallValue(item.buff);
    }
    for (std::size_t y = 1; y < ringsBelow.size(); ++y) {
        ringsBelow[y] += ringsBelow[y - 1];
    }
    const int startBalls = BallsAtLevel(p.level);
    const float span = static_cast<float>(std::max(1, p.height - p.startRow));
    m.ForEachBrick([&](TableGameBrick& b, int band) {
        if (b.t == static_cast<int>(BRICK_SHAPE::unbreakable)) {
            // Its hit points play no part in the difficulty, and returning early means that it
            // uses no random number.
            b.hp = 1;
            return;
        }
        const float balls = static_cast<float>(startBalls) +
                            0.7f * static_cast<float>(ringsBelow[static_cast<std::size_t>(b.y)]);
        // Rises from 1.0 on the first brick row towards 1.3 at the top of the map.
        const float climb = 1.0f + 0.3f * static_cast<float>(b.y - p.startRow) / span;
        float scale = band >= 0 ? bands[static_cast<std::size_t>(band)].hpScale : 1.0f;
        if (b.t == static_cast<int>(BRICK_SHAPE::bomb)) {
            scale *= 3.0f;
        } else if (b.w * b.h > 1) {
            // A 2 x 2 brick gets 0.75 * 4 = 3 times a single one. With hpFactor 0.5, 60 balls,
            // climb 1.15 and a band scale of 1.1 that is 0.5 * 60 * 1.15 * 3.3 = 114 before the
            // random spread.
            scale *= 0.75f * static_cast<float>(b.w * b.h);
        } else if (b.t == static_cast<int>(BRICK_SHAPE::open_and_close) ||
                   b.t == static_cast<int>(BRICK_SHAPE::transparency)) {
            scale *= 0.8f;  // open to hits only every other turn
        } else if (b.e == static_cast<int>(BRICK_EVENT_TYPE::locks)) {
            scale *= 0.7f;
        }
        const float hp = p.hpFactor * balls * climb * scale * rng.Range(0.85f, 1.15f);
        // Small factors could round to 0, so every brick keeps at least one hit point.
        b.hp = std::max(1, static_cast<int>(std::lround(hp)));
    });
}

TableMap GenerateProcedural(int level, const GeneratorOptions& options) {
    Rng rng(LevelSeed(options.seed, level));
    const Plan plan = MakePlan(level, options.curve, options.hpScale, rng);
    Builder m(plan.width, plan.height);
    const std::vector<Band> bands = LayBands(plan, m, rng);
    // Bombs go first because they clear whatever lies in their place; run later they would remove
    // bricks that other passes had already turned into pairs, keys or locks.
    if (plan.bombMap) {
        PlaceBombBricks(plan, m);
    }
    PlaceBigBricks(plan, m, rng);
    PlaceUnbreakables(plan, m, rng);
    PlaceShapes(plan, m, rng);
    PlaceEvents(plan, m, rng);
    PlaceItems(plan, m, rng);
    AssignHp(plan, bands, m, rng);
    return m.Finish(level);
}

// The key is written as it is, without escaping, which suits the fixed field names passed in here.
void AppendField(std::string& out, const char* key, int value, bool first = false) {
    if (!first) {
        out += ',';
    }
    out += '"';
    out += key;
    out += "\":";
    out += std::to_string(value);
}
void AppendBrick(std::string& out, const TableGameBrick& b) {
    out += '{';
    AppendField(out, "x", b.x, true);
    AppendField(out, "y", b.y);
    AppendField(out, "hp", b.hp);
    AppendField(out, "w", b.w);
    AppendField(out, "h", b.h);
    AppendField(out, "t", b.t);
    AppendField(out, "c", b.c);
    AppendField(out, "r", b.r);
    AppendField(out, "e", b.e);
    out += '}';
}
void AppendBuff(std::string& out, const TableGameBuff& b) {
    out += '{';
    AppendField(out, "x", b.x, true);
    AppendField(out, "y", b.y);
    AppendField(out, "buff", b.buff);
    out += '}';
}

// Entries one map row to a line.
template <class T, class F>
void AppendRows(std::string& out, const std::vector<T>& entries, F&& append) {
    if (entries.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            // Expects the entries sorted by row, as Finish leaves them. Another order would still
            // give valid JSON, just with more line breaks.
            out += entries[i].y == entries[i - 1].y ? "," : ",\n";
        }
        append(out, entries[i]);
    }
    out += "\n]";
}

}  // namespace

TableMap GenerateLevel(int level, const GeneratorOptions& options) {
    // Hand-drawn levels ignore the options altogether: seed, curve and hit point scales affect
    // procedural levels only.
    if (auto hand = HandLevel(level)) {
        return *hand;
    }
    return GenerateProcedural(level, options);
}

// The output depends on nothing but the map, so generating a level again with the same options
// gives the same text.
std::string MapToText(const TableMap& map) {
    std::string out = "{";
    AppendField(out, "l", map.l, true);
    AppendField(out, "h", map.h);
    AppendField(out, "w", map.w);
    out += ",\n\"br\":";
    AppendRows(out, map.br, AppendBrick);
    out += ",\n\"bu\":";
    AppendRows(out, map.bu, AppendBuff);
    out += "}\n";
    return out;
}

// A count of zero or less gives an empty array. The last entry goes without a comma, as JSON
// demands.
std::string LevelTableText(int count) {
    std::string out = "[\n";
    for (int lv = 1; lv <= count; ++lv) {
        out += '{';
        AppendField(out, "lv", lv, true);
        AppendField(out, "hard", IsHardLevel(lv) ? 1 : 0);
        out += '}';
        out += lv < count ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

// Covers both tables, so a level that brings just a new map width also counts and gets the easier
// hit points and one theme less in MakePlan.
bool IsIntroLevel(int level) {
    for (const Intro& intro : kIntros) {
        if (intro.level == level) {
            return true;
        }
    }
    for (const WidthIntro& w : kWidthIntros) {
        if (w.level == level) {
            return true;
        }
    }
    return false;
}

GeneratorOptions GeneratorOptions::Shipped() {
    GeneratorOptions options;
    // If the tuning file is missing or malformed, hpScale keeps its default and no error is
    // reported.
    if (auto scale = ReadTuningFile(ShippedTuningPath())) {
        options.hpScale = std::move(*scale);
    }
    return options;
}

std::string ShippedTuningPath() {
    return PLINKORA_LEVEL_TUNING;
}

// Reads lines of level and scale into a vector indexed by level. The line `23,1.2500` gives 24
// entries, with 1.25 at index 23 and 1 in the gaps. One malformed line rejects the whole text, and
// a level listed twice keeps the last value.
std::optional<std::vector<float>> TuningFromText(std::string_view text) {
    std::vector<float> scale;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Copied into a string because strtol and strtod need a terminating null, which a view
        // into the text does not have.
        const std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == '#' || line.rfind("level", 0) == 0) {
            continue;
        }
        char* rest = nullptr;
        const long level = std::strtol(line.c_str(), &rest, 10);
        // strtol leaves rest at the start of the line when it finds no digits, so this catches
        // lines without a number as well as those without a comma.
        if (rest == line.c_str() || *rest != ',') {
            return std::nullopt;
        }
        const char* number = rest + 1;
        const double value = std::strtod(number, &rest);
        // The range is tested in the negated form so that NaN, for which every comparison is
        // false, is refused too. A trailing carriage return is accepted for files with Windows
        // line ends.
        if (rest == number || (*rest != '\0' && *rest != '\r') || level < 1 ||
            level > ConstData::levelCount || !(value >= 0.05 && value <= 20.0)) {
            return std::nullopt;
        }
        if (scale.size() <= static_cast<std::size_t>(level)) {
            scale.resize(static_cast<std::size_t>(level) + 1, 1.0f);
        }
        scale[static_cast<std::size_t>(level)] = static_cast<float>(value);
    }
    return scale;
}

// An unreadable file and a malformed one both give an empty result, so the caller cannot tell them
// apart.
std::optional<std::vector<float>> ReadTuningFile(const std::string& path) {
    const auto text = engine::io::ReadFile(path);
    return text ? TuningFromText(*text) : std::nullopt;
}

// The counterpart of TuningFromText, which skips the comment and header lines written here. Scales
// are rounded to four decimals, so 1.23456 comes back as 1.2346.
std::string TuningText(const std::vector<float>& hpScale) {
    std::string out =
        "# Hit point scale of each generated level on top of the difficulty curve, set from measured\n"
        "# clear rates by plinkora_levelstats --tune. Levels not listed keep 1.\n"
        "level,scale\n";
    char line[48];
    // Starts at 1 because index 0 belongs to no level, and TuningFromText would refuse a line for
    // it.
    for (std::size_t level = 1; level < hpScale.size(); ++level) {
        if (hpScale[level] != 1.0f) {
            std::snprintf(line, sizeof(line), "%zu,%.4f\n", level, static_cast<double>(hpScale[level]));
            out += line;
        }
    }
    return out;
}

std::optional<DifficultyCurve> CurveFromText(std::string_view text) {
    auto curve = engine::json::FromText<DifficultyCurve>(text);
    if (!curve || curve->points.empty()) {
        return std::nullopt;
    }
    // The text may list its points in any order, but At needs them by rising level.
    std::sort(curve->points.begin(), curve->points.end(),
              [](const CurvePoint& a, const CurvePoint& b) { return a.level < b.level; });
    return curve;
}

}  // namespace levelgen
