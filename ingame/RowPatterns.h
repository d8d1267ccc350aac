#pragma once

#include <cstddef>

namespace engine {
class Rng;
}

// The row shapes of the level maps, shared by the level generator and the endless rows so both
// draw the same bands.
namespace RowPatterns {

// Pictures stamped whole into a band, each mirror-symmetric, top row first ('#' a brick).
struct Picture {
    int width;
    int height;
    const char* rows;
};
inline constexpr Picture kPictures[] = {
    {7, 6,
     ".##.##."
     "#######"
     "#######"
     ".#####."
     "..###.."
     "...#..."},  // heart
    {7, 6,
     "..###.."
     ".#####."
     "##.#.##"
     "#######"
     "#.###.#"
     ".#...#."},  // face
    {5, 6,
     "..#.."
     ".###."
     "#####"
     "..#.."
     "..#.."
     "..#.."},  // arrow
    {7, 5,
     "#.....#"
     "##...##"
     "###.###"
     "##...##"
     "#.....#"},  // bow
    {7, 7,
     "...#..."
     "..###.."
     ".##.##."
     "##...##"
     ".##.##."
     "..###.."
     "...#..."},  // ring
    {7, 5,
     "#.#.#.#"
     "#######"
     ".#####."
     ".#####."
     "#######"},  // crown
    {9, 5,
     "#...#...#"
     ".#.###.#."
     "..#####.."
     ".#.###.#."
     "#...#...#"},  // star
    {7, 6,
     "###.###"
     "#.....#"
     "#.###.#"
     "#.#.#.#"
     "#.....#"
     "###.###"},  // maze
};

enum Pattern : int {
    kSolid,
    kChecker,
    kColumns,
    kAlternateRows,
    kPyramid,
    kFunnel,
    kDiagonal,
    kFrame,
    kBlocks,
    kScattered,
    kSideClusters,
    kMiddleCluster,
    kCorridors,  // solid with open columns the balls can run up
    kRhombus,    // a diamond shape around the middle
    kChevron,    // diagonal bands meeting in the middle
    kIslands,    // two-by-two blocks with open water between
    kWall,       // one row of pinned bricks with gaps
    kPocket,     // rings of bricks around an item, open below
    kPicture,
    kPatternCount
};

// Whether a band pattern fills column i (of the left half, `half` wide, i = half - 1 next to the
// middle) in band row j of a band `rows` high.
bool PatternHas(int pattern, int i, int j, int rows, int half);

// Rows of a band for each pattern: pictures and pockets have their own size.
int PatternRows(int pattern, int pictureIndex, engine::Rng& rng);

}  // namespace RowPatterns
