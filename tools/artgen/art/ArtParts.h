#pragma once

#include "tools/artgen/art/Svg.h"

#include "engine/core/Rng.h"

#include <functional>
#include <string>
#include <vector>

// Pieces shared by the picture groups of the art generator. Every drawer paints into its own
// native box (given per drawer); callers place it with Svg::PushTranslate.
namespace art {

struct Picture {
    std::string path;
    std::function<std::string()> draw;
};
using Pictures = std::vector<Picture>;

void AddBricks(Pictures& out);
void AddItems(Pictures& out);
void AddBalls(Pictures& out);
void AddIcons(Pictures& out);
void AddBackgrounds(Pictures& out);
void AddField(Pictures& out);
void AddInterface(Pictures& out);
void AddPopups(Pictures& out);

// Box 63 x 63 (one cell picture). `set` 1..3, `shape` the picture's shape number 1..5, `colour`
// BRICK_COLOR_TYPE 0..8.
inline constexpr double kCell = 63.0;
inline constexpr Pt kMiddle{kCell / 2, kCell / 2};  // centre of a cell picture
void DrawBrick(Svg& svg, int set, int shape, int colour);
// The outline every set draws for a shape (1..4); the circle (5) has none.
std::vector<Pt> ShapeOutline(int shape);
void DrawUnbreakable(Svg& svg);
void DrawDynamite(Svg& svg);

// Box 63 x 63: a field item by BUFF_TYPE value (0..24), as the field shows it.
void DrawBuff(Svg& svg, int buffType);
// Box 63 x 63: the event mark overlay by BRICK_EVENT_TYPE value (0..16).
void DrawEventMark(Svg& svg, int eventType);
// Small symbols, box 24 x 24 centred at (12, 12).
void DrawFlame(Svg& svg);
void DrawRocket(Svg& svg);
void DrawBolt(Svg& svg, Rgb colour);
void DrawPadlock(Svg& svg, Rgb body);
void DrawKeySymbol(Svg& svg);
// Box 63 x 63 overlays of the square bricks: saw teeth along the bottom edge, bomb arrows.
void DrawSawTeeth(Svg& svg);
void DrawBombArrows(Svg& svg, bool vertical);

// A ball skin filling a circle of `radius` around `centre`.
void DrawBall(Svg& svg, int skin, Pt centre, double radius);
inline constexpr int kBallSkins = 24;
// A cut gem, box 48 x 48.
void DrawGem(Svg& svg);
// A five-point star centred at `centre`.
void DrawStar(Svg& svg, Pt centre, double radius, bool full);
// Soft disc under field items, box 63 x 63.
void DrawItemDisc(Svg& svg, Rgb colour);
// The plain play field gradient over a box.
void DrawFieldGradient(Svg& svg, double w, double h);
// A background picture, box 750 x 1625.
void DrawBackground(Svg& svg, int index);
inline constexpr int kBackgrounds = 10;

// Scattered details (stars, windows) from a fixed seed, so every build draws the same pictures.
class Scatter {
public:
    explicit Scatter(unsigned seed) : m_rng(seed) {}
    double Next() { return m_rng.Value(); }  // [0, 1]
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    engine::Rng m_rng;
};

}  // namespace art
