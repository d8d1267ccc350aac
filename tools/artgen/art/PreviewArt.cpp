/*
 * Composes one sample picture of a playing field: walls, bricks of three sets with numbers, a few
 * other items, and a dotted line with balls. PreviewScene paints from back to front, so the order
 * of its calls decides what covers what. Cell moves the origin into a grid cell before drawing,
 * while Number works out the same cell's centre in scene units. Shapes, colours and gaps follow
 * from column and row alone.
 */
#include "tools/artgen/art/Art.h"
#include "tools/artgen/art/ArtParts.h"
#include "tools/artgen/art/Glyphs.h"

#include <string>

namespace art {
namespace {

// A cell is 63 units of content, centred at 31.5, plus 1 unit on each side.
constexpr double kPitch = 65.0;
constexpr double kTop = 40.0;

void Cell(Svg& svg, int col, int row, const std::function<void(Svg&)>& draw) {
    svg.PushTranslate(24 + 1 + col * kPitch, kTop + 1 + row * kPitch, 1.0);
    draw(svg);
    svg.Pop();
}

void Number(Svg& svg, int col, int row, int value, Rgb colour = palette::kWhite) {
    // Repeats the offsets used in Cell, so a change to the margins has to be made in both.
    const Pt c{24 + 1 + col * kPitch + 31.5, kTop + 1 + row * kPitch + 31.5};
    GlyphStyle shadow;
    shadow.colour = palette::kInk;
    shadow.weight = 3.2;
    const std::string text = std::to_string(value);
    // Three or more characters get a smaller height so that they fit the cell.
    const double h = text.size() > 2 ? 18 : 22;
    DrawGlyphs(svg, text, c + Pt{0, 2}, h, shadow);
    GlyphStyle g;
    g.colour = colour;
    g.weight = 3.0;
    DrawGlyphs(svg, text, c, h, g);
}

}  // namespace

std::string PreviewScene() {
    const double w = 24 + 11 * kPitch + 24;
    const double h = kTop + 13 * kPitch + 120;
    Svg svg(w, h);
    DrawFieldGradient(svg, w, h);
    svg.Rect(0, 0, 24, h, Style::Fill(palette::kWall));
    svg.Rect(23, 0, 1, h, Style::Fill(palette::kWallEdge));
    svg.Rect(w - 24, 0, 24, h, Style::Fill(palette::kWall));
    svg.Rect(w - 24, 0, 1, h, Style::Fill(palette::kWallEdge));
    svg.Rect(0, 0, w, kTop - 10, Style::Fill(palette::kWall));
    svg.Rect(0, kTop - 11, w, 1, Style::Fill(palette::kWallEdge));

    // Runs 7, 50, 60, 33 and so on, always within 1..97. It moves on only for drawn bricks, since
    // the gaps skip the update.
    int value = 7;
    for (int set = 1; set <= 3; ++set) {
        for (int r = 0; r < 3; ++r) {
            const int row = (set - 1) * 3 + r;
            for (int col = 0; col < 11; ++col) {
                // Leaves diagonal gaps: columns 4 and 9 in row 0, columns 3 and 8 in row 1.
                if ((col + row) % 5 == 4) {
                    continue;
                }
                const int colour = (col + row * 2) % 9;
                // Five of seven remainders give shape 1, the rest shapes 2 to 5. Column 2, row 0
                // gives 6, hence shape 4.
                const int shape = (col * 3 + row) % 7 < 5 ? 1 : (col + row) % 4 + 2;
                Cell(svg, col, row, [=](Svg& s) {
                    s.PushRotate(shape == 2 ? 90.0 * ((col + row) % 4) : 0.0, {31.5, 31.5});
                    DrawBrick(s, set, shape, colour);
                    s.Pop();
                    if (shape == 1 && (col + row) % 6 == 1) {
                        DrawEventMark(s, (col * 7 + row) % 13);
                    }
                });
                // Comes after Cell so that the number lies over the brick.
                Number(svg, col, row, value);
                value = value * 7 % 97 + 1;
            }
        }
    }
    Cell(svg, 2, 9, [](Svg& s) { DrawBuff(s, 0); });
    Cell(svg, 5, 9, [](Svg& s) { DrawBuff(s, 4); });
    Cell(svg, 8, 9, [](Svg& s) { DrawBuff(s, 14); });
    Cell(svg, 1, 10, [](Svg& s) { DrawUnbreakable(s); });
    Cell(svg, 6, 10, [](Svg& s) { DrawDynamite(s); });
    Number(svg, 6, 10, 30, palette::kStar);
    Cell(svg, 9, 10, [](Svg& s) { DrawBuff(s, 21); });

    const Pt launch{w / 2, kTop + 13 * kPitch + 60};
    const Pt bounce{w - 40, launch.y - 420};
    // Steps 1 to 21 of 22 leave out both ends, where the ball and the hollow circle are drawn.
    for (int i = 1; i < 22; ++i) {
        const Pt p = Lerp(launch, bounce, i / 22.0);
        svg.Circle(p, 4, Style::Fill(palette::kWhite, 0.9));
    }
    svg.Circle(bounce, 12, Style::Stroke(palette::kWhite, 2.5));
    svg.Ellipse(launch + Pt{0, 10}, 26, 9, Style::Stroke(palette::kGem, 2.4));
    for (int i = 0; i < 4; ++i) {
        // Four balls at 0.55, 0.64, 0.73 and 0.82 of the way, over the dots.
        DrawBall(svg, 0, Lerp(launch, bounce, 0.55 + i * 0.09), 12);
    }
    DrawBall(svg, 0, launch, 12);
    return svg.Text();
}

}  // namespace art
