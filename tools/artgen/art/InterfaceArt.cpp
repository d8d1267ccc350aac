// The interface's basic pictures (ArtPaths::UI), in reference-canvas units (750 wide).
#include "art/ArtPaths.h"
#include "tools/artgen/art/ArtParts.h"
#include "tools/artgen/art/Glyphs.h"

#include <cmath>

namespace art {
namespace {

namespace U = ArtPaths::UI;
// Draws the interface pictures as SVG and registers them under their paths. The drawing routines
// paint into the Svg they are handed, in fixed coordinates, and keep no state between calls. Later
// shapes cover earlier ones, so shadows and backs come before the faces that lie on them, and the
// order of the calls is part of the picture. AddInterface at the end pairs a path with a canvas
// size and a routine or lambda, so the coordinates here make sense only together with the size
// given there.
constexpr Rgb kIcon = Rgb::Hex(0xE8EBFF);
constexpr Rgb kIconDim = Rgb::Hex(0x8C93C8);
constexpr Rgb kRibbon = Rgb::Hex(0x6A5AE0);

// Icons are drawn in a 64 box with a soft dark outline, so they read on any button.
Style IconStroke(double width, Rgb colour = kIcon) {
    return Style::Stroke(colour, width);
}
// Strokes the same path twice: first in translucent ink 3 units wider, then in the icon colour, so
// 1.5 units of dark rim show on either side. A width of 4 gets ink of 7. The rim takes room too,
// so keep half the width plus 1.5 units between a path and the canvas edge.
void Outlined(Svg& svg, const std::string& d, double width, Rgb colour = kIcon) {
    svg.Path(d, Style::Stroke(palette::kInk, width + 3, 0.45));
    svg.Path(d, IconStroke(width, colour));
}

// Serves both popup sizes. Only w and h vary, while margins, corner radius and stroke widths stay
// fixed, so the corners keep their shape. The caller must pass the size it registers, because the
// insets are measured from it.
void Panel(Svg& svg, double w, double h) {
    const double r = 36;
    // At a height of 760 the shadow ends at y 758 and the body at y 754, so a strip of 4 units
    // shows along the bottom and nothing at the sides.
    svg.Rect(6, 10, w - 12, h - 12, Style::Fill(palette::kInk, 0.45), r);
    svg.Rect(2, 2, w - 4, h - 8,
             Style::Fill(svg.Vertical(2, h - 6, palette::kPanel.Lighter(0.06), palette::kPanel)), r);
    // The border's centre line lies 2 units inside the body, so a stroke of 4 ends exactly on the
    // body's edge. Taking 2 off the radius keeps the corners concentric.
    svg.Rect(4, 4, w - 8, h - 12, Style::Stroke(palette::kPanelBorder, 4), r - 2);
    svg.Rect(14, 10, w - 28, 4, Style::Fill(palette::kWhite, 0.08), 2);
}

// Mirrored about x = 260, half of the 520 canvas: a point at x has its partner at 520 - x, as 70
// has 450. Change both sides together.
void Ribbon(Svg& svg) {
    const Rgb dark = kRibbon.Darker(0.4);
    // The tails go first. The body then hides them from x 50 to 70 down to y 78, and the part that
    // hangs lower, to y 88, looks like cloth passing behind.
    svg.Polygon({{4, 30}, {70, 30}, {70, 88}, {4, 88}, {26, 59}}, Style::Fill(dark));
    svg.Polygon({{516, 30}, {450, 30}, {450, 88}, {516, 88}, {494, 59}}, Style::Fill(dark));
    // Darkens the corner of tail left between y 78 and 88 below the body, which makes the fold.
    // Drawn before the tails, it would be painted over.
    svg.Polygon({{50, 78}, {70, 88}, {70, 78}}, Style::Fill(palette::kInk, 0.6));
    svg.Polygon({{470, 78}, {450, 88}, {450, 78}}, Style::Fill(palette::kInk, 0.6));
    svg.Rect(50, 8, 420, 70, Style::Fill(svg.Vertical(8, 78, kRibbon.Lighter(0.2), kRibbon.Darker(0.15))),
             10);
    svg.Rect(50, 8, 420, 70, Style::Stroke(kRibbon.Lighter(0.4), 3), 10);
    svg.Rect(62, 14, 396, 5, Style::Fill(palette::kWhite, 0.25), 2.5);
}

void PrimaryButton(Svg& svg) {
    // The darker base reaches y 94 while the face stops at y 86, and the 8 units between them give
    // the button its thickness.
    svg.Rect(4, 10, 272, 84, Style::Fill(Rgb::Hex(0xB8560A)), 30);
    svg.Rect(4, 4, 272, 82, Style::Fill(svg.Vertical(4, 86, palette::kButtonTop, palette::kButtonBottom)),
             30);
    svg.Rect(16, 9, 248, 22, Style::Fill(svg.Vertical(9, 31, palette::kWhite, palette::kWhite), 0.22), 11);
    svg.Rect(5, 5, 270, 80, Style::Stroke(Rgb::Hex(0xFFD08A), 2, 0.8), 29);
}

// The face is only 0.7 opaque, so whatever lies behind the button tints it. A shadow placed under
// it as in PrimaryButton would show through.
void SecondaryButton(Svg& svg) {
    svg.Rect(4, 4, 272, 86, Style::Fill(palette::kPanel.Lighter(0.1), 0.7), 30);
    svg.Rect(5, 5, 270, 84, Style::Stroke(palette::kWallFlash, 4), 29);
    svg.Rect(18, 12, 244, 4, Style::Fill(palette::kWhite, 0.12), 2);
}

void RoundButton(Svg& svg) {
    // The shadow sits 4 units below the face and ends at y 95 of a 96 canvas, so it cannot drop
    // further without being cut off.
    svg.Circle({48, 51}, 44, Style::Fill(palette::kInk, 0.5));
    svg.Circle({48, 47}, 44,
               Style::Fill(svg.Vertical(3, 91, palette::kPanelBorder.Lighter(0.15), palette::kPanel)));
    svg.Circle({48, 47}, 42, Style::Stroke(palette::kWallFlash, 3, 0.8));
    svg.Ellipse({48, 22}, 28, 10, Style::Fill(palette::kWhite, 0.1));
}

void ShopIcon(Svg& svg) {
    const std::string bag = "M14 24L50 24L46 56L18 56Z";
    svg.Path(bag, Style::Fill(palette::kButtonBottom).WithStroke(palette::kInk, 3, 0.45));
    // Both ends of the handle rest on y 24, the bag's top edge, so the two strings have to move
    // together.
    Outlined(svg, "M23 24C23 14 27 9 32 9C37 9 41 14 41 24", 4);
    DrawBall(svg, 0, {32, 40}, 10);
}

void Hand(Svg& svg) {
    // A pointing hand, fingertip at the top left so it can sit right on the spot it shows.
    const std::string d =
        "M22 6C27 6 30 9 30 14L30 44L33 44L33 38C33 34 36 32 39 32C42 32 45 34 45 38L45 46L47 46L47 42C47 38 "
        "50 36 "
        "53 36C56 36 59 38 59 42L59 50L61 50C61 47 64 45 67 45C70 45 73 47 73 51L73 76C73 94 63 106 46 "
        "106C32 106 "
        "24 100 18 88L6 66C4 62 5 57 9 55C13 53 17 54 19 58L14 52L14 14C14 9 17 6 22 6Z";
    // The wide ink stroke goes under the hand. The 2.5 outline drawn next reaches 1.25 units out
    // and the ink 3.5, so a soft rim of 2.25 remains. Both passes use the same string to stay
    // aligned.
    svg.Path(d, Style::Stroke(palette::kInk, 7, 0.5));
    svg.Path(d, Style::Fill(svg.Vertical(6, 106, palette::kWhite, Rgb::Hex(0xD8DCF2)))
                    .WithStroke(Rgb::Hex(0x4A52A0), 2.5));
    svg.Path("M30 44L30 60M45 46L45 62M59 50L59 64", Style::Stroke(Rgb::Hex(0x9AA2D8), 2));
    // The ring marks the fingertip, so its centre has to follow the top of the path at x 22.
    svg.Circle({22, 10}, 14, Style::Stroke(palette::kGem, 2.5, 0.6));
}

// Both states share the same body, so nothing but the part to the right of it changes when one
// picture replaces the other.
void Speaker(Svg& svg, bool on) {
    const std::string body = "M10 25L20 25L32 14L32 50L20 39L10 39Z";
    svg.Path(body, Style::Fill(kIcon).WithStroke(palette::kInk, 3, 0.45));
    if (on) {
        Outlined(svg, "M40 24C44 28 44 36 40 40", 4);
        Outlined(svg, "M46 17C54 25 54 39 46 47", 4);
    } else {
        Outlined(svg, "M40 24L54 40M54 24L40 40", 4.5, palette::kDanger);
    }
}

// The zigzags are mirror images about x = 32, the middle of the phone: 14 pairs with 50 and 10
// with 54. The slash comes after the phone so that it crosses over it.
void Vibration(Svg& svg, bool on) {
    svg.Rect(22, 10, 20, 44, Style::Fill(kIcon).WithStroke(palette::kInk, 3, 0.45), 5);
    svg.Rect(26, 16, 12, 28, Style::Fill(palette::kPanel), 2);
    if (on) {
        Outlined(svg, "M14 22L10 27L14 32L10 37L14 42", 3);
        Outlined(svg, "M50 22L54 27L50 32L54 37L50 42", 3);
    } else {
        Outlined(svg, "M10 12L54 52", 4.5, palette::kDanger);
    }
}

// Also the lower layer of kNoAd, which adds a ring and a slash on top, so a change here shows in
// both pictures.
void AdIcon(Svg& svg) {
    svg.Rect(6, 14, 52, 38, Style::Fill(palette::kButtonBottom).WithStroke(palette::kInk, 3, 0.45), 8);
    svg.Path("M22 10L28 14M42 10L36 14", Style::Stroke(palette::kButtonBottom, 3));
    svg.Polygon({{27, 23}, {42, 33}, {27, 43}}, Style::Fill(palette::kWhite));
}

void Retrieve(Svg& svg) {
    Outlined(svg, "M32 8L32 40", 5);
    // The head starts at y 32, above the shaft's end at y 40, so the shaft disappears inside it
    // and the tip at y 46 stays sharp.
    svg.Polygon({{20, 32}, {44, 32}, {32, 46}}, Style::Fill(kIcon));
    Outlined(svg, "M12 54L52 54", 5, palette::kGem);
}

void Undo(Svg& svg) {
    Outlined(svg, "M18 26L44 26C52 26 56 32 56 39C56 46 52 52 44 52L26 52", 5);
    svg.Polygon({{8, 26}, {22, 14}, {22, 38}}, Style::Fill(kIcon));
}

void Share(Svg& svg) {
    // The links come first so that the discs cover their ends: the link ending at (44, 18)
    // finishes well inside the disc of radius 7 around (45, 17).
    Outlined(svg, "M18 32L44 18M18 32L44 46", 3.5);
    for (const Pt p : {Pt{18, 32}, Pt{45, 17}, Pt{45, 47}}) {
        svg.Circle(p, 7, Style::Fill(kIcon).WithStroke(palette::kInk, 2, 0.45));
    }
}

void Trophy(Svg& svg) {
    const Rgb gold = palette::kStar;
    svg.Path("M18 8L46 8L46 22C46 32 40 38 32 38C24 38 18 32 18 22Z",
             Style::Fill(svg.Vertical(8, 38, gold.Lighter(0.3), Rgb::Hex(0xF2A400)))
                 .WithStroke(palette::kInk, 2.5, 0.45));
    Outlined(svg, "M18 13L10 13C10 22 13 26 19 27M46 13L54 13C54 22 51 26 45 27", 3, gold);
    // The stem overlaps the cup by one unit, from y 37 to the cup's bottom at 38, and ends at 47
    // where the base begins, so no gap opens.
    svg.Rect(29, 37, 6, 10, Style::Fill(gold));
    svg.Rect(18, 47, 28, 9, Style::Fill(Rgb::Hex(0xB8860B)).WithStroke(palette::kInk, 2, 0.45), 2);
}

void Globe(Svg& svg) {
    svg.Circle({32, 32}, 22, Style::Fill(Rgb::Hex(0x2F7BE8)).WithStroke(palette::kInk, 3, 0.45));
    const Style line = Style::Stroke(kIcon, 2.5);
    svg.Circle({32, 32}, 22, line);
    svg.Ellipse({32, 32}, 9, 22, line);
    svg.Line({10, 32}, {54, 32}, line);
    // These lines lie 11 units from the centre. A circle of radius 22 is about 19 units wide to
    // each side there, from x 13 to 51, so 14 to 50 stays just inside the rim.
    svg.Path("M14 21L50 21M14 43L50 43", line);
}

void Shield(Svg& svg) {
    const std::string d = "M32 6L52 14L52 30C52 44 43 53 32 58C21 53 12 44 12 30L12 14Z";
    svg.Path(d, Style::Fill(svg.Vertical(6, 58, palette::kPositive, palette::kPositive.Darker(0.45)))
                    .WithStroke(palette::kInk, 3, 0.45));
    Outlined(svg, "M22 31L29 38L43 24", 4.5, palette::kWhite);
}

void PictureIcon(Svg& svg) {
    svg.Rect(8, 12, 48, 40, Style::Fill(palette::kFieldBottom).WithStroke(kIcon, 4), 5);
    // The frame's stroke reaches 2 units inward, to y 50, so hills ending at y 48 keep a thin band
    // of sky colour around them.
    svg.Polygon({{12, 48}, {26, 30}, {36, 42}, {42, 36}, {52, 48}}, Style::Fill(palette::kPositive));
    svg.Circle({44, 22}, 4, Style::Fill(palette::kStar));
}

void LevelsIcon(Svg& svg) {
    // Fills a 3 by 3 grid row by row, with i % 3 as the column and the whole-number quotient i / 3
    // as the row. Tiles of 13 at a pitch of 16 leave gaps of 3. For i = 5 the tile sits at (42,
    // 26) and is the first dim one; the five before it take brick colours 0 to 4.
    for (int i = 0; i < 9; ++i) {
        const double x = 10 + (i % 3) * 16.0;
        const double y = 10 + (i / 3) * 16.0;
        svg.Rect(x, y, 13, 13,
                 Style::Fill(i < 5 ? palette::kBricks[static_cast<std::size_t>(i)].top : kIconDim), 3);
    }
}

// One base colour feeds the face and the rim, so the states differ by hue, plus the padlock for 0.
// A value outside 0 to 2 would get the grey of a locked pad but no padlock.
void LevelPad(Svg& svg, int state) {
    // 0 locked, 1 open, 2 cleared.
    const Rgb c = state == 2 ? Rgb::Hex(0x2FC46A) : state == 1 ? Rgb::Hex(0x4F8DFF) : Rgb::Hex(0x4A4F78);
    svg.Rect(6, 12, 108, 104, Style::Fill(palette::kInk, 0.5), 24);
    svg.Rect(6, 6, 108, 104, Style::Fill(svg.Vertical(6, 110, c.Lighter(0.25), c.Darker(0.3))), 24);
    svg.Rect(7, 7, 106, 102, Style::Stroke(c.Lighter(0.45), 3), 23);
    svg.Rect(20, 12, 80, 8, Style::Fill(palette::kWhite, 0.2), 4);
    if (state == 0) {
        // The padlock's 24 box doubles to 48, so starting at (36, 34) puts its middle at (60, 58),
        // the centre of the pad's face.
        svg.PushTranslate(36, 34, 2.0);
        DrawPadlock(svg, Rgb::Hex(0x8C93C8));
        svg.Pop();
    }
}

void Exclamation(Svg& svg, int strength) {
    // Combo praise without words: more stars and a bigger burst as the combo grows.
    const Pt c{160, 120};
    const Rgb colours[] = {palette::kGem, palette::kPositive, palette::kStar, Rgb::Hex(0xFF78B8)};
    // The index is not checked, so strength must stay within 0 to 3, which is what the loop in
    // AddInterface passes. A fifth grade needs a colour here as well as a path there.
    const Rgb col = colours[strength];
    svg.Circle(c, 118, Style::Fill(svg.Radial(c, 118, {{0, col, 0.5}, {1, col, 0}})));
    // At strength 3 the outer radius is 116, so the burst spans y 4 to 236 of the 240 canvas. One
    // more step of 8 would run over the edge.
    svg.Polygon(Star(c, 92.0 + strength * 8, 48, 12 + strength * 2), Style::Fill(col, 0.55));
    svg.Polygon(Star(c, 72.0 + strength * 6, 44, 12 + strength * 2), Style::Fill(col.Lighter(0.4)));
    const int stars = strength + 1;
    const double r = 40.0 - strength * 3.0;
    for (int i = 0; i < stars; ++i) {
        // k is the star's distance from the middle of the row, in stars. Three stars give -1, 0
        // and 1; four give -1.5, -0.5, 0.5 and 1.5. It spaces the row evenly about the centre, and
        // its absolute value lowers the outer stars into an arch.
        const double k = i - (stars - 1) / 2.0;
        DrawStar(svg, {c.x + k * r * 1.45, c.y + std::abs(k) * 10.0}, r, true);
    }
}

void RewardBurst(Svg& svg) {
    const Pt c{160, 160};
    // Twelve rays start 30 degrees apart and are 14 wide, leaving gaps of 16. Their gradient
    // reaches zero opacity at the same radius as the shape, 158, so the rays fade out without a
    // hard edge.
    for (int i = 0; i < 12; ++i) {
        const double a = 30.0 * i;
        svg.Path(Sector(c, 158, a, a + 14),
                 Style::Fill(svg.Radial(c, 158, {{0, palette::kStar, 0.5}, {1, palette::kStar, 0}})));
    }
    svg.Circle(c, 80, Style::Fill(svg.Radial(c, 80, {{0, palette::kWhite, 0.5}, {1, palette::kWhite, 0}})));
}

void Banner(Svg& svg, bool hard) {
    const Rgb c = hard ? palette::kDanger : kRibbon;
    // The strip is transparent at both ends and reaches full strength between x 120 and 480, so it
    // has no visible sides. The two white lines fade the same way and lie inside its top and
    // bottom edges.
    svg.Rect(
        0, 40, 600, 120,
        Style::Fill(svg.Linear({0, 0}, {600, 0}, {{0, c, 0}, {0.2, c, 0.85}, {0.8, c, 0.85}, {1, c, 0}})));
    svg.Rect(0, 40, 600, 4,
             Style::Fill(svg.Linear(
                 {0, 0}, {600, 0},
                 {{0, palette::kWhite, 0}, {0.5, palette::kWhite, 0.7}, {1, palette::kWhite, 0}})));
    svg.Rect(0, 156, 600, 4,
             Style::Fill(svg.Linear(
                 {0, 0}, {600, 0},
                 {{0, palette::kWhite, 0}, {0.5, palette::kWhite, 0.7}, {1, palette::kWhite, 0}})));
    if (hard) {
        for (int i = 0; i < 3; ++i) {
            // At scale 3 the flame's 24 box becomes 72, from y 64 to 136, centred on the strip's
            // middle at y 100.
            svg.PushTranslate(210 + i * 60.0, 64, 3.0);
            DrawFlame(svg);
            svg.Pop();
        }
    } else {
        DrawBall(svg, 0, {300, 100}, 34);
        // The dots leave the ball in mirrored pairs about x = 300, getting smaller and fainter:
        // radius 12 at opacity 0.6, then 9 at 0.45, then 6 at 0.3.
        for (int i = 0; i < 3; ++i) {
            svg.Circle({220 - i * 36.0, 100}, 12 - i * 3.0, Style::Fill(palette::kGem, 0.6 - i * 0.15));
            svg.Circle({380 + i * 36.0, 100}, 12 - i * 3.0, Style::Fill(palette::kGem, 0.6 - i * 0.15));
        }
    }
}

void Toggle(Svg& svg, bool on) {
    const Rgb track = on ? Rgb::Hex(0x2FC46A) : Rgb::Hex(0x4A4F78);
    svg.Rect(2, 4, 92, 44, Style::Fill(svg.Vertical(4, 48, track.Darker(0.25), track)), 22);
    svg.Rect(2, 4, 92, 44, Style::Stroke(palette::kInk, 2, 0.5), 22);
    // The two positions mirror each other about x = 48, the middle of the 96 canvas. With radius
    // 18 the knob spans y 8 to 44, which leaves 4 units of track above and below.
    const Pt knob{on ? 70.0 : 26.0, 26};
    svg.Circle(knob + Pt{0, 2}, 18, Style::Fill(palette::kInk, 0.4));
    svg.Circle(knob, 18, Style::Fill(svg.Vertical(8, 44, palette::kWhite, Rgb::Hex(0xC8CCE0))));
}

}  // namespace

// Sizes given here are the canvases the routines were laid out for; changing one alone crops the
// drawing or leaves it off centre. Routines that take just an Svg are passed directly, the others
// through a lambda that fixes their arguments.
void AddInterface(Pictures& out) {
    AddSvgPicture(out, U::kPopupPanel, 640, 760, [](Svg& s) { Panel(s, 640, 760); });
    AddSvgPicture(out, U::kPopupPanelSmall, 600, 420, [](Svg& s) { Panel(s, 600, 420); });
    AddSvgPicture(out, U::kRibbon, 520, 96, Ribbon);
    AddSvgPicture(out, U::kButtonPrimary, 280, 96, PrimaryButton);
    AddSvgPicture(out, U::kButtonSecondary, 280, 96, SecondaryButton);
    AddSvgPicture(out, U::kButtonRound, 96, 96, RoundButton);
    AddSvgPicture(out, U::kIconPause, 64, 64, [](Svg& s) {
        for (double x : {18.0, 38.0}) {
            s.Rect(x, 12, 10, 40, Style::Fill(kIcon).WithStroke(palette::kInk, 3, 0.45), 4);
        }
    });
    AddSvgPicture(out, U::kIconShop, 64, 64, ShopIcon);
    AddSvgPicture(out, U::kIconBack, 64, 64, [](Svg& s) { Outlined(s, "M38 12L18 32L38 52", 7); });
    AddSvgPicture(out, U::kCloseX, 64, 64, [](Svg& s) {
        s.Circle({32, 32}, 28, Style::Fill(palette::kDanger).WithStroke(palette::kInk, 3, 0.4));
        s.Circle({32, 32}, 26, Style::Stroke(palette::kWhite, 2, 0.35));
        s.Path("M22 22L42 42M42 22L22 42", Style::Stroke(palette::kWhite, 6));
    });
    AddSvgPicture(out, U::kStarFull, 64, 64, [](Svg& s) { DrawStar(s, {32, 32}, 29, true); });
    AddSvgPicture(out, U::kStarEmpty, 64, 64, [](Svg& s) { DrawStar(s, {32, 32}, 29, false); });
    AddSvgPicture(out, U::kGaugeBar, 300, 28, [](Svg& s) {
        s.Rect(1, 1, 298, 26, Style::Fill(palette::kInk, 0.85), 13);
        s.Rect(1, 1, 298, 26, Style::Stroke(palette::kPanelBorder, 2), 13);
    });
    AddSvgPicture(out, U::kGaugeFill, 265, 20, [](Svg& s) {
        s.Rect(0, 0, 265, 20,
               Style::Fill(s.Vertical(0, 20, palette::kSplash.Lighter(0.4), palette::kSplash.Darker(0.3))),
               10);
        s.Rect(6, 3, 253, 4, Style::Fill(palette::kWhite, 0.45), 2);
    });
    AddSvgPicture(out, U::kLock, 48, 56, [](Svg& s) {
        // Doubling the padlock's 24 box fills the 48 width, and the offset of 4 centres it in the
        // height of 56.
        s.PushTranslate(0, 4, 2.0);
        DrawPadlock(s, Rgb::Hex(0xFFC93C));
        s.Pop();
    });
    AddSvgPicture(out, U::kGemCounter, 220, 64, [](Svg& s) {
        s.Rect(24, 10, 192, 46, Style::Fill(palette::kInk, 0.8), 23);
        s.Rect(24, 10, 192, 46, Style::Stroke(palette::kPanelBorder, 3), 23);
        // Scales the gem's 48 box to 56 and places it over the bar's left end, which starts at x
        // 24. It has to follow the bar to lie on top.
        s.PushTranslate(0, 4, 56.0 / 48.0);
        DrawGem(s);
        s.Pop();
    });
    AddSvgPicture(out, U::kCheckmark, 48, 48, [](Svg& s) {
        s.Path("M9 25L19 35L39 13", Style::Stroke(palette::kInk, 10, 0.45));
        s.Path("M9 25L19 35L39 13", Style::Stroke(palette::kPositive, 6.5));
    });
    AddSvgPicture(out, U::kToggleOn, 96, 52, [](Svg& s) { Toggle(s, true); });
    AddSvgPicture(out, U::kToggleOff, 96, 52, [](Svg& s) { Toggle(s, false); });
    AddSvgPicture(out, U::kTutorialHand, 80, 112, Hand);
    AddSvgPicture(out, U::kTopBar, 750, 150, [](Svg& s) {
        s.Rect(0, 0, 750, 150,
               Style::Fill(s.Vertical(0, 150, palette::kFieldTop.Darker(0.3), palette::kFieldTop)));
        s.Rect(0, 146, 750, 4, Style::Fill(palette::kWallEdge));
    });
    AddSvgPicture(out, U::kBottomBar, 750, 190, [](Svg& s) {
        s.Rect(0, 0, 750, 190,
               Style::Fill(s.Vertical(0, 190, palette::kFieldBottom, palette::kFieldTop.Darker(0.3))));
        s.Rect(0, 0, 750, 4, Style::Fill(palette::kWallEdge));
    });
    AddSvgPicture(out, U::kIconSoundOn, 64, 64, [](Svg& s) { Speaker(s, true); });
    AddSvgPicture(out, U::kIconSoundOff, 64, 64, [](Svg& s) { Speaker(s, false); });
    AddSvgPicture(out, U::kIconVibrationOn, 64, 64, [](Svg& s) { Vibration(s, true); });
    AddSvgPicture(out, U::kIconVibrationOff, 64, 64, [](Svg& s) { Vibration(s, false); });
    AddSvgPicture(out, U::kIconAd, 64, 64, AdIcon);
    AddSvgPicture(out, U::kNoAd, 64, 64, [](Svg& s) {
        AdIcon(s);
        s.Circle({32, 32}, 27, Style::Stroke(palette::kDanger, 5));
        // The slash ends are 19 units from the centre along each axis, about 26.9 along the
        // diagonal, so they meet the ring of radius 27.
        s.Line({13, 13}, {51, 51}, Style::Stroke(palette::kDanger, 5));
    });
    AddSvgPicture(out, U::kIconInfinity, 64, 32, [](Svg& s) {
        // One closed curve that passes through (32, 16) between its two loops, so both must keep
        // that point to stay joined.
        Outlined(s, "M32 16C26 6 10 6 10 16C10 26 26 26 32 16C38 6 54 6 54 16C54 26 38 26 32 16Z", 4.5);
    });
    AddSvgPicture(out, U::kIconPlus, 48, 48, [](Svg& s) {
        s.Circle({24, 24}, 21,
                 Style::Fill(palette::kPositive.Darker(0.25)).WithStroke(palette::kInk, 2.5, 0.45));
        s.Path("M24 13L24 35M13 24L35 24", Style::Stroke(palette::kWhite, 6));
    });
    AddSvgPicture(out, U::kIconRetrieve, 64, 64, Retrieve);
    AddSvgPicture(out, U::kIconUndo, 64, 64, Undo);
    AddSvgPicture(out, U::kIconSplash, 64, 64, [](Svg& s) {
        s.Circle({32, 32}, 26, Style::Fill(palette::kSplash.Darker(0.55)).WithStroke(palette::kSplash, 4));
        // Enlarges the bolt's 24 box to 40, which from (12, 12) is centred on (32, 32), the middle
        // of the disc.
        s.PushTranslate(12, 12, 40.0 / 24.0);
        DrawBolt(s, palette::kWhite);
        s.Pop();
    });
    AddSvgPicture(out, U::kIconShare, 64, 64, Share);
    AddSvgPicture(out, U::kIconReview, 64, 64, [](Svg& s) {
        s.Path("M8 12L56 12L56 44L30 44L18 56L18 44L8 44Z",
               Style::Fill(kIcon).WithStroke(palette::kInk, 3, 0.45));
        DrawStar(s, {32, 28}, 12, true);
    });
    AddSvgPicture(out, U::kIconRank, 64, 64, Trophy);
    AddSvgPicture(out, U::kIconLanguage, 64, 64, Globe);
    AddSvgPicture(out, U::kIconPrivacy, 64, 64, Shield);
    AddSvgPicture(out, U::kIconBackground, 64, 64, PictureIcon);
    AddSvgPicture(out, U::kIconLevels, 64, 64, LevelsIcon);
    // The last argument selects the state: kLevelPadClose is the locked pad with the padlock,
    // state 0.
    AddSvgPicture(out, U::kLevelPadOpen, 120, 120, [](Svg& s) { LevelPad(s, 1); });
    AddSvgPicture(out, U::kLevelPadComplete, 120, 120, [](Svg& s) { LevelPad(s, 2); });
    AddSvgPicture(out, U::kLevelPadClose, 120, 120, [](Svg& s) { LevelPad(s, 0); });
    AddSvgPicture(out, U::kSelectedMarker, 140, 140, [](Svg& s) {
        // The faint stroke of 8 and the sharp one of 4 share a centre line, which makes a glow.
        // The wider one reaches exactly to the edge of the 140 canvas.
        s.Rect(4, 4, 132, 132, Style::Stroke(palette::kStar, 8, 0.3), 26);
        s.Rect(4, 4, 132, 132, Style::Stroke(palette::kStar, 4), 26);
        s.Circle({118, 22}, 16, Style::Fill(palette::kPositive).WithStroke(palette::kInk, 2, 0.4));
        s.Path("M110 22L116 28L127 16", Style::Stroke(palette::kWhite, 4));
    });
    AddSvgPicture(out, U::kAlertDot, 24, 24, [](Svg& s) {
        s.Circle({12, 12}, 10, Style::Fill(palette::kDanger).WithStroke(palette::kWhite, 2.5));
    });
    AddSvgPicture(out, U::kRewardBurst, 320, 320, RewardBurst);
    AddSvgPicture(out, U::kBannerStart, 600, 200, [](Svg& s) { Banner(s, false); });
    AddSvgPicture(out, U::kBannerHard, 600, 200, [](Svg& s) { Banner(s, true); });
    for (int i = 0; i < 4; ++i) {
        // i is captured by value, so each callback keeps its own strength however late it runs.
        AddSvgPicture(out, U::kExclamation[static_cast<std::size_t>(i)], 320, 240, [i](Svg& s) { Exclamation(s, i); });
    }
}

}  // namespace art
