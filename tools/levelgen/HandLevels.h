#pragma once

#include "ingame/TableMap.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// A large square brick of a picture; its cells are drawn '&'.
struct PictureBigBrick {
    int x = 0;
    int y = 0;
    int w = 2;
    int h = 2;
};

// A map drawn as text, one string per map row with the top row first and one character per
// column:
//   .  empty                      #  square
//   L J 7 F  right triangle with the right angle at the bottom left, bottom right, top right, top left
//   A < V >  triangle with its apex up, left, down, right
//   D  diamond   O  circle   C  open and close   T  transparent   X  unbreakable
//   &  a cell of a large square brick listed in `big`
//   square bricks with an event:  * bomb   = row blast   ! column blast   @ cross blast
//       % diagonal blast   m missile   $ gems   z lightning   f fixed   l laser
//       K key   k lock
//   field items:  1 2 3 4 5 extra balls   s splash energy   S splash ball   | - + x o lasers
//       (column, row, cross, diagonal, circle)   r R random bouncers (90, 360)
// Hit points grow from `baseHp` on the lowest brick row by `hpPerRow` per row; large bricks get
// three quarters of their cell count times that.
struct MapPicture {
    int level = 0;
    float baseHp = 1.0f;
    float hpPerRow = 0.0f;
    std::vector<std::string_view> rows;
    std::vector<PictureBigBrick> big;
};

// Turns a picture into a map; nothing (and `error` filled) when a row has the wrong width, a
// character is unknown or the '&' cells do not match the large bricks.
std::optional<TableMap> MapFromPicture(const MapPicture& picture, std::string* error = nullptr);

// The hand-drawn map of a level 1..20, or nothing for other levels.
std::optional<TableMap> HandLevel(int level);

}  // namespace levelgen
