/*
 * Turns levels drawn as text into the tables of bricks and items that make up a TableMap.
 * HandLevel finds the picture for a level number in Pictures and hands it to MapFromPicture, which
 * reads each character through Lookup, works out hit points and colours from the row, and adds the
 * large bricks from a separate list. Pictures are written top row first, while the map counts y
 * from 0 at the bottom, so rows are turned over on the way. A mistake in a picture gives no map at
 * all, with a message if the caller passed a place for it.
 */
#include "tools/levelgen/HandLevels.h"

#include "ingame/FieldRecords.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>

namespace levelgen {
namespace {

// What one character of a picture stands for. The kind decides which other fields count: Brick
// uses t, r and e, Item uses buff, and Big uses none of them, because size and place come from the
// picture's list of large bricks.
struct Glyph {
    enum class Kind { Brick, Item, Big } kind = Kind::Brick;
    int t = 0;
    int r = 0;
    // -1 means no event here and no item in buff, so 0 remains usable as a real enum value in
    // both.
    int e = -1;
    int buff = -1;
};

// The map tables hold plain integers, so the enum values are converted once here and in Bu.
constexpr int Ev(BRICK_EVENT_TYPE e) {
    return static_cast<int>(e);
}
constexpr int Bu(BUFF_TYPE b) {
    return static_cast<int>(b);
}
Glyph Brick(BRICK_SHAPE t, int r = 0) {
    return Glyph{Glyph::Kind::Brick, static_cast<int>(t), r, -1, -1};
}
// An event brick gets shape number 0 and no rotation; e alone sets it apart from an ordinary
// brick.
Glyph Event(BRICK_EVENT_TYPE e) {
    return Glyph{Glyph::Kind::Brick, 0, 0, Ev(e), -1};
}
Glyph Item(BUFF_TYPE b) {
    return Glyph{Glyph::Kind::Item, 0, 0, -1, Bu(b)};
}

// Gives the meaning of a picture character, or nothing for one it does not know. The empty cell
// '.' also gives nothing, so callers have to test for it themselves before treating an empty
// result as a mistake. Case matters: 'X' is a brick but 'x' an item, and the same goes for 'O' and
// 'o'. A new character needs a case here and must not be one already taken.
std::optional<Glyph> Lookup(char ch) {
    using S = BRICK_SHAPE;
    using E = BRICK_EVENT_TYPE;
    using B = BUFF_TYPE;
    switch (ch) {
        case '#':
            return Brick(S::square);
        // The four letters are the four rotations of one shape, 0 to 3. The corner of the letter
        // itself goes round in the same order: bottom left for L, then bottom right, top right and
        // top left.
        case 'L':
            return Brick(S::triangle, 0);
        case 'J':
            return Brick(S::triangle, 1);
        case '7':
            return Brick(S::triangle, 2);
        case 'F':
            return Brick(S::triangle, 3);
        // Again rotations 0 to 3 of one shape; the characters point up, left, down and right in
        // that order.
        case 'A':
            return Brick(S::regular_triangle, 0);
        case '<':
            return Brick(S::regular_triangle, 1);
        case 'V':
            return Brick(S::regular_triangle, 2);
        case '>':
            return Brick(S::regular_triangle, 3);
        case 'D':
            return Brick(S::diamond);
        case 'O':
            return Brick(S::circle);
        case 'C':
            return Brick(S::open_and_close);
        case 'T':
            return Brick(S::transparency);
        case 'X':
            return Brick(S::unbreakable);
        // Marks a cell that belongs to a large brick. One such brick spans several of these
        // characters, so the character by itself cannot say where the brick starts or ends.
        case '&':
            return Glyph{Glyph::Kind::Big};
        case '*':
            return Event(E::bomb);
        case '=':
            return Event(E::bomb_left_right);
        case '!':
            return Event(E::bomb_up_down);
        case '@':
            return Event(E::bomb_4direction);
        case '%':
            return Event(E::bomb_x);
        case 'm':
            return Event(E::missile);
        case '$':
            return Event(E::gems);
        case 'z':
            return Event(E::lightning);
        case 'f':
            return Event(E::fix);
        case 'l':
            return Event(E::laser);
        // The capital is the key and the small letter the lock, two different events, so a slip in
        // case still gives a valid picture with another meaning.
        case 'K':
            return Event(E::key);
        case 'k':
            return Event(E::locks);
        // The digit picks the ADD_BALL item with that number in its name. Digits 6, 8, 9 and 0 are
        // unknown characters, and '7' is a triangle.
        case '1':
            return Item(B::ADD_BALL_1);
        case '2':
            return Item(B::ADD_BALL_2);
        case '3':
            return Item(B::ADD_BALL_3);
        case '4':
            return Item(B::ADD_BALL_4);
        case '5':
            return Item(B::ADD_BALL_5);
        case 's':
            return Item(B::SPLASH_ENERGY);
        case 'S':
            return Item(B::SPLASH_BALL);
        case '|':
            return Item(B::LASER_UPDOWN);
        case '-':
            return Item(B::LASER_LEFTRIGHT);
        case '+':
            return Item(B::LASER_CROSS);
        case 'x':
            return Item(B::LASER_X);
        case 'o':
            return Item(B::LASER_CIRCLE);
        case 'r':
            return Item(B::RANDOM_90);
        case 'R':
            return Item(B::RANDOM_360);
        default:
            return std::nullopt;
    }
}

// Hit points for a brick whose lowest row is y: the base, plus a fixed amount for each row above
// firstRow, times cells for large bricks. Level 2 has base 2, growth 1 and its lowest bricks in
// row 6, so its top row, 14, gets 2 + 1 * 8 = 10.
int Hp(const MapPicture& picture, int y, int firstRow, double cells = 1.0) {
    const double hp = (picture.baseHp + picture.hpPerRow * static_cast<double>(y - firstRow)) * cells;
    // Rounds to the nearest whole number, halves upwards, and keeps at least 1 so that a small
    // base cannot give a brick with no hit points.
    return std::max(1, static_cast<int>(std::lround(hp)));
}

// Gives a colour number from 0 to 8 that changes every two rows and starts at a different place
// from level to level. In level 2, rows 6 and 7 get 2, rows 8 and 9 get 3, and row 14 gets (2 + 8
// / 2) % 9 = 6. It relies on y not being below firstRow, as a negative sum would give a negative
// remainder.
int Colour(int level, int y, int firstRow) {
    return (level + (y - firstRow) / 2) % 9;
}

// Stores the message if the caller wants one; error may be null.
bool Fail(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
    return false;
}

}  // namespace

// Works in two passes over the rows. The first checks the picture and finds the lowest row with a
// brick, the second creates bricks and items. They cannot be merged: rows are read from the top,
// while the hit points of the top bricks already depend on the lowest row. On any mistake the map
// built so far is dropped and nothing is returned.
std::optional<TableMap> MapFromPicture(const MapPicture& picture, std::string* error) {
    TableMap map;
    map.l = picture.level;
    map.h = static_cast<int>(picture.rows.size());
    // The first row sets the width, and the loop below holds the others to it.
    map.w = map.h > 0 ? static_cast<int>(picture.rows.front().size()) : 0;
    if (map.h == 0 || map.w == 0) {
        Fail(error, "empty picture");
        return std::nullopt;
    }

    // The lowest row with a brick sets where hit points start growing.
    int firstRow = map.h;
    // firstRow begins above the top row, so any brick lowers it. In a picture holding items alone
    // it stays at map.h, which does no harm because no hit points are worked out then.
    for (int i = 0; i < map.h; ++i) {
        const std::string_view row = picture.rows[static_cast<std::size_t>(i)];
        // The second pass indexes each row up to map.w, so a shorter row must be turned away here.
        if (static_cast<int>(row.size()) != map.w) {
            // Messages count rows from the bottom, as y does in the map. In a picture of 15 rows
            // the first string is row 14.
            Fail(error, engine::Format("row {0} has {1} columns, not {2}", map.h - 1 - i, row.size(), map.w));
            return std::nullopt;
        }
        for (char ch : row) {
            auto glyph = Lookup(ch);
            if (ch != '.' && !glyph) {
                Fail(error,
                     engine::Format("unknown character '{0}' in row {1}", std::string(1, ch), map.h - 1 - i));
                return std::nullopt;
            }
            // Items do not count. In level 3 the lowest ring lies in row 6 but the lowest bricks
            // in row 7, so hit points grow from row 7. Cells drawn '&' do count.
            if (glyph && glyph->kind != Glyph::Kind::Item) {
                firstRow = std::min(firstRow, map.h - 1 - i);
            }
        }
    }

    // Tracks the cells of large bricks, indexed by y * w + x with y from the bottom: 0 for a cell
    // not drawn '&', -1 for one drawn '&' and not yet claimed, 1 once a large brick covers it.
    std::vector<int> cover(static_cast<std::size_t>(map.w * map.h), 0);
    for (int i = 0; i < map.h; ++i) {
        const int y = map.h - 1 - i;
        const std::string_view row = picture.rows[static_cast<std::size_t>(i)];
        for (int x = 0; x < map.w; ++x) {
            const char ch = row[static_cast<std::size_t>(x)];
            if (ch == '.') {
                continue;
            }
            // Lookup always has a result here, because the first pass returned on any unknown
            // character and '.' was skipped just above.
            const Glyph glyph = *Lookup(ch);
            switch (glyph.kind) {
                case Glyph::Kind::Big:
                    // No brick is added yet; the cell waits for the loop over picture.big.
                    cover[static_cast<std::size_t>(y * map.w + x)] = -1;
                    break;
                case Glyph::Kind::Item:
                    map.bu.push_back(TableGameBuff{x, y, glyph.buff});
                    break;
                case Glyph::Kind::Brick:
                    // A small brick is 1 x 1 cell. Its event number is -1 unless the character was
                    // one of the event bricks.
                    map.br.push_back(TableGameBrick{x, y, Hp(picture, y, firstRow), 1, 1, glyph.t,
                                                    Colour(map.l, y, firstRow), glyph.r, glyph.e});
                    break;
            }
        }
    }
    // Places the large bricks. big.x and big.y name the lower left cell, and the brick reaches
    // right and up from there. In level 15, {0, 18, 2, 2} covers columns 0 and 1 in rows 18 and
    // 19, which are the third and second strings of its 21.
    for (const PictureBigBrick& big : picture.big) {
        for (int i = 0; i < big.w; ++i) {
            for (int j = 0; j < big.h; ++j) {
                const int x = big.x + i;
                const int y = big.y + j;
                // The bounds are tested first so that cover is not read outside its range. Because
                // claimed cells hold 1, the same comparison with -1 catches two large bricks that
                // overlap as well as a cell drawn as something else.
                if (x < 0 || y < 0 || x >= map.w || y >= map.h ||
                    cover[static_cast<std::size_t>(y * map.w + x)] != -1) {
                    Fail(error,
                         engine::Format("large brick at ({0}, {1}) covers ({2}, {3}), which is not drawn '&'",
                                        big.x, big.y, x, y));
                    return std::nullopt;
                }
                cover[static_cast<std::size_t>(y * map.w + x)] = 1;
            }
        }
        // A large brick gets three quarters of what its cells would hold as single bricks, based
        // on its bottom row. The first one in level 15 lies 10 rows above the lowest brick row, 8,
        // so it gets (11 + 0.5 * 10) * 0.75 * 4 = 48. A 2 x 1 brick in row 8 gets 11 * 1.5 = 16.5,
        // rounded to 17.
        map.br.push_back(TableGameBrick{big.x, big.y, Hp(picture, big.y, firstRow, 0.75 * big.w * big.h),
                                        big.w, big.h, static_cast<int>(BRICK_SHAPE::square),
                                        Colour(map.l, big.y, firstRow), 0, -1});
    }
    // This has to wait until all large bricks are placed. A -1 left over means the drawing and the
    // list disagree, for instance after a block was drawn but not listed.
    if (std::find(cover.begin(), cover.end(), -1) != cover.end()) {
        Fail(error, "a cell drawn '&' belongs to no large brick");
        return std::nullopt;
    }
    // Bottom row first, like the generated maps.
    std::stable_sort(map.br.begin(), map.br.end(), [](const TableGameBrick& a, const TableGameBrick& b) {
        // Bricks were added from the top row down with the large ones at the end. Sorting by row
        // and then by column moves each large brick to the place of its lower left cell.
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    // Items get the same order. Each comes from its own cell, so no two compare equal.
    std::stable_sort(map.bu.begin(), map.bu.end(), [](const TableGameBuff& a, const TableGameBuff& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return map;
}

namespace {

// Each level teaches one thing; its picture leaves the lowest rows free so the first turns are
// for looking and aiming.
const std::vector<MapPicture>& Pictures() {
    // Each entry holds the level number, the base hit points, the growth per row, the rows from
    // top to bottom and the large bricks. Heights differ between levels, but within one picture
    // the rows must be equally long. Adding or removing empty rows at the bottom moves the whole
    // picture up or down without changing hit points, since these count from the lowest brick row;
    // the y values in the list of large bricks must then be moved by the same amount.
    static const std::vector<MapPicture> pictures = {
        // 1: aiming. One-hit bricks; the top row comes in after two turns.
        {1,
         1.0f,
         0.0f,
         {
             "...#####...",  //
             "...........",  //
             "..#######..",  //
             "...........",  //
             "...#####...",  //
             "...........",  //
             "....###....",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 2: hit points. Numbers grow row by row.
        {2,
         2.0f,
         1.0f,
         {
             "..#.#.#.#..",  //
             "...........",  //
             "##.......##",  //
             "...........",  //
             ".#.#.#.#.#.",  //
             "...........",  //
             "...#####...",  //
             "...........",  //
             "....###....",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 3: extra-ball rings stay with you for the rest of the level.
        {3,
         3.0f,
         0.6f,
         {
             "...#####...",  //
             "...........",  //
             ".#...1...#.",  //
             ".##.....##.",  //
             "...........",  //
             "#.#.#1#.#.#",  //
             "...........",  //
             "...##1##...",  //
             "...........",  //
             "..#.....#..",  //
             ".....1.....",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 4: bigger rings give more balls.
        {4,
         4.0f,
         0.7f,
         {
             "#.#.#.#.#.#",  //
             "...........",  //
             "..###3###..",  //
             "...........",  //
             ".##.....##.",  //
             ".#...2...#.",  //
             "...........",  //
             "###..1..###",  //
             "...........",  //
             "..#2###2#..",  //
             "...........",  //
             ".#.......#.",  //
             "....#1#....",  //
             "...........",  //
             "..2.....2..",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 5: a heavy block; the +50 balls item is free here once.
        {5,
         9.0f,
         0.6f,
         {
             "..#######..",  //
             "...........",  //
             "###########",  //
             "#.........#",  //
             "#.#######.#",  //
             "#.........#",  //
             "###.###.###",  //
             "...........",  //
             ".#########.",  //
             "...........",  //
             "....1.1....",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 6: right triangles turn the balls aside.
        {6,
         5.0f,
         0.5f,
         {
             "....J#L....",  //
             "...J###L...",  //
             "...........",  //
             "...........",  //
             "7#F.....7#F",  //
             "...........",  //
             "...J###L...",  //
             "..J#####L..",  //
             "...........",  //
             "..7#####F..",  //
             "...7###F...",  //
             "...........",  //
             ".J...1...L.",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 7: pointed triangles.
        {7,
         6.0f,
         0.5f,
         {
             "...A#A#A...",  //
             "...........",  //
             ">.........<",  //
             "..V#V#V#V..",  //
             "...........",  //
             "...........",  //
             ".A.A.A.A.A.",  //
             "...........",  //
             "..V.V1V.V..",  //
             "...........",  //
             "....A#A....",  //
             "...........",  //
             "..J.....L..",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 8: splash energy; five of them arm a splash shot for the packed blocks.
        {8,
         6.0f,
         0.6f,
         {
             "..#######..",  //
             "..#######..",  //
             "...........",  //
             "s.........s",  //
             ".###...###.",  //
             ".###.s.###.",  //
             ".###...###.",  //
             "...........",  //
             "..s.###.s..",  //
             "....###....",  //
             "....###....",  //
             "...........",  //
             "##..s.s..##",  //
             "##.......##",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 9: the field starts low; clearing the lowest line is free without limit here.
        {9,
         10.0f,
         0.4f,
         {
             "...........",  //
             "#.#.#.#.#.#",  //
             "...........",  //
             ".#########.",  //
             "...........",  //
             "###.....###",  //
             "...........",  //
             "..#######..",  //
             "...........",  //
             "###########",  //
             "###########",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 10: hard. Everything so far, with more hit points, starting three rows lower and fewer extra balls.
        {10,
         17.0f,
         1.4f,
         {
             "J#L.....J#L",  //
             "#.#.#.#.#.#",  //
             "..A#A#A#A..",  //
             "...........",  //
             "#s#.###.#s#",  //
             "###.###.###",  //
             "#.#.#.#.#.#",  //
             ".7#F...7#F.",  //
             "...........",  //
             ".#########.",  //
             "....s.s....",  //
             "###.....###",  //
             "..V#V#V#V..",  //
             "#.#.#.#.#.#",  //
             "#.#.###.#.#",  //
             "...........",  //
             "..J#####L..",  //
             "...s...s...",  //
             "...........",  //
             "....1.1....",  //
             "...........",  //
         },
         {}},
        // 11: bomb bricks blow up their neighbours.
        {11,
         8.0f,
         0.6f,
         {
             "###.....###",  //
             "#*#.....#*#",  //
             "###.....###",  //
             "...........",  //
             "...#####...",  //
             "...##*##...",  //
             "...#####...",  //
             "...........",  //
             "##.......##",  //
             "*#..1.1..#*",  //
             "##.......##",  //
             "...........",  //
             "....#*#....",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 12: row and column blasts.
        {12,
         9.0f,
         0.6f,
         {
             "#.#.#!#.#.#",  //
             "#.#.#.#.#.#",  //
             "#.#.#.#.#.#",  //
             "...........",  //
             "#####=#####",  //
             "...........",  //
             "..#.#.#.#..",  //
             "..#.#!#.#..",  //
             "..#.#.#.#..",  //
             "...........",  //
             "####=.=####",  //
             "...........",  //
             "...2...2...",  //
             "..#######..",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 13: diamonds.
        {13,
         10.0f,
         0.6f,
         {
             "D.D.D.D.D.D",  //
             "...........",  //
             ".D#D#D#D#D.",  //
             "...........",  //
             "..DDD.DDD..",  //
             "...........",  //
             "#D#.....#D#",  //
             "...........",  //
             "...D#D#D...",  //
             "....1.1....",  //
             "D.........D",  //
             "..D#D.D#D..",  //
             "...........",  //
             "...D...D...",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 14: laser items strike a whole column or row each time a ball passes.
        {14,
         10.0f,
         0.6f,
         {
             "###########",  //
             "...........",  //
             "#.#.#.#.#.#",  //
             "#.#.#|#.#.#",  //
             "#.#.#.#.#.#",  //
             "...........",  //
             "#####-#####",  //
             "...........",  //
             "..#.....#..",  //
             "..#..|..#..",  //
             "..#.....#..",  //
             "...........",  //
             "###..-..###",  //
             "...........",  //
             "....1.1....",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 15: large bricks take many hits.
        {15,
         11.0f,
         0.5f,
         {
             "...........",  //
             "&&.&&.&&.&&",  //
             "&&.&&.&&.&&",  //
             "...........",  //
             "#.#.#.#.#.#",  //
             "...........",  //
             "....&&&....",  //
             "....&&&....",  //
             "...........",  //
             "&&.......&&",  //
             "&&..#.#..&&",  //
             "...........",  //
             "...&&.&&...",  //
             "...........",  //
             "....1.1....",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {{0, 18, 2, 2},
          {3, 18, 2, 2},
          {6, 18, 2, 2},
          {9, 18, 2, 2},
          {4, 13, 3, 2},
          {0, 10, 2, 2},
          {9, 10, 2, 2},
          {3, 8, 2, 1},
          {6, 8, 2, 1}}},
        // 16: missiles find bricks by themselves; gem bricks pay gems.
        {16,
         11.0f,
         0.6f,
         {
             "##.##m##.##",  //
             "...........",  //
             "#$#.....#$#",  //
             "...........",  //
             "..#######..",  //
             "..#.#m#.#..",  //
             "...........",  //
             "m#.......#m",  //
             "...........",  //
             "...#$#$#...",  //
             "...........",  //
             "###..2..###",  //
             "...........",  //
             "..#m...m#..",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 17: round bricks.
        {17,
         12.0f,
         0.6f,
         {
             "O.O.O.O.O.O",  //
             ".O.O.O.O.O.",  //
             "...........",  //
             "..OO...OO..",  //
             "..OO.3.OO..",  //
             "...........",  //
             "#O#O#O#O#O#",  //
             "...........",  //
             "....OOO....",  //
             "...O...O...",  //
             "....OOO....",  //
             "...........",  //
             "O.........O",  //
             "..O.1.1.O..",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 18: cross and diagonal blasts.
        {18,
         12.0f,
         0.6f,
         {
             "#.#.#.#.#.#",  //
             ".#.#.#.#.#.",  //
             "#.#.#%#.#.#",  //
             ".#.#.#.#.#.",  //
             "#.#.#.#.#.#",  //
             "...........",  //
             "###.....###",  //
             "#@#.....#@#",  //
             "###.....###",  //
             "...........",  //
             "..#.#.#.#..",  //
             "...%.#.%...",  //
             "..#.#.#.#..",  //
             "...........",  //
             "....#@#....",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 19: the biggest rings, and a little of everything.
        {19,
         12.0f,
         0.7f,
         {
             "J#L.#*#.J#L",  //
             "...........",  //
             "O#O#O#O#O#O",  //
             "...........",  //
             "..D#D5D#D..",  //
             "...........",  //
             "#=#######=#",  //
             "...........",  //
             "...A#A#A...",  //
             "..4.....4..",  //
             "###.....###",  //
             "#$#.###.#$#",  //
             "....#m#....",  //
             "...........",  //
             ".7#F...7#F.",  //
             "...........",  //
             "..s..|..s..",  //
             "...........",  //
             "...#####...",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
             "...........",  //
         },
         {}},
        // 20: hard. The first twenty levels in one, starting four rows lower than the others, with fewer
        // extra balls.
        {20,
         21.5f,
         0.9f,
         {
             "&&.O#O#O.&&",  //
             "&&.#@#@#.&&",  //
             "#.#.#.#.#.#",  //
             "J#L.J#L.J#L",  //
             "...........",  //
             "#%#.#s#.#%#",  //
             "#.#.#.#.#.#",  //
             "D#D#D|D#D#D",  //
             "...........",  //
             "..V#V#V#V..",  //
             "s.........s",  //
             "###.....###",  //
             "#*#.....#*#",  //
             "###.#m#.###",  //
             "#.#.#.#.#.#",  //
             "..#=#.#=#..",  //
             "...........",  //
             ".7#F...7#F.",  //
             "#.#.#.#.#.#",  //
             "...s.-.s...",  //
             "...........",  //
             "....1.1....",  //
         },
         {{0, 20, 2, 2}, {9, 20, 2, 2}}},
    };
    // The list is built on the first call and lives until the program ends, so the reference stays
    // valid.
    return pictures;
}

}  // namespace

// Builds the map for one hand-drawn level, afresh on each call. The result is empty for a number
// without a picture, such as 0 or 21.
std::optional<TableMap> HandLevel(int level) {
    for (const MapPicture& picture : Pictures()) {
        if (picture.level == level) {
            // No place for a message is passed, so a picture with a mistake also comes back empty,
            // and the caller cannot tell this from a level that has no picture. Calling
            // MapFromPicture with an error string gives the reason.
            return MapFromPicture(picture);
        }
    }
    return std::nullopt;
}

}  // namespace levelgen
