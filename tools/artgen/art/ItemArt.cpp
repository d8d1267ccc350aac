// Field items (symbols on soft discs, never squares), the event marks that sit on bricks, and the
// ready-popup previews of both.
#include "tools/artgen/art/ArtParts.h"
#include "tools/artgen/art/Glyphs.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Draws field items and brick event marks as SVG and adds them to the picture list as named
// callbacks that render on demand. AddItems walks the type numbers; its callbacks call DrawBuff or
// DrawEventMark, whose switches choose the symbol, and One turns the result into text. Item
// symbols use cell coordinates around kMiddle, while badge symbols use a 24 box that Badge scales
// into the corner. Shapes stack in call order, and a push of the transform needs its Pop before
// the next independent shape.
constexpr Rgb kAmber = Rgb::Hex(0xFFB23F);
constexpr Rgb kArrowBlue = Rgb::Hex(0x9FB4FF);
constexpr Rgb kBarGrey = Rgb::Hex(0xAAB2E0);
constexpr Rgb kGold = Rgb::Hex(0xFFC93C);

// Gives each picture a fresh Svg of one cell, lets the callback paint it and returns the finished
// text, so nothing carries over between pictures.
std::string One(const std::function<void(Svg&)>& draw, double w = kCell, double h = kCell) {
    Svg svg(w, h);
    draw(svg);
    return svg.Text();
}

// A beam along a segment: soft wide glow, coloured body, white core.
void Beam(Svg& svg, Pt a, Pt b, Rgb colour, double width) {
    // The three strokes must go from widest to narrowest or the glow would hide the core. A width
    // of 4 gives a glow of 8.8, a body of 4 and a core of 1.6.
    svg.Line(a, b, Style::Stroke(colour, width * 2.2, 0.25));
    svg.Line(a, b, Style::Stroke(colour, width));
    svg.Line(a, b, Style::Stroke(palette::kWhite, width * 0.4, 0.95));
}

// Arrow head at `tip` pointing along `dir` (unit vector).
void ArrowHead(Svg& svg, Pt tip, Pt dir, double size, Rgb colour) {
    // Turns dir by a quarter to get the direction of the base. For a tip at (31.5, 7), dir (0, -1)
    // and size 6, the base centre is (31.5, 13) and the corners lie 4.2 to either side. A dir that
    // is not of length one would stretch the head both ways.
    const Pt side{-dir.y, dir.x};
    const Pt base = tip - dir * size;
    svg.Polygon({tip, base + side * (size * 0.7), base - side * (size * 0.7)}, Style::Fill(colour));
}

void Spark(Svg& svg, Pt at, double r, double opacity = 0.95) {
    svg.Polygon(Star(at, r, r * 0.28, 4), Style::Fill(palette::kWhite, opacity));
}

// Up-pointing chevron centred on `c`.
std::string Chevron(Pt c, double w, double h) {
    // w and h are half sizes: (31.5, 24) with 11 and 7 gives a line from (20.5, 31) up to (31.5,
    // 17) and down to (42.5, 31). The path stays open and is meant to be stroked, not filled.
    return "M" + Num(c.x - w) + " " + Num(c.y + h) + "L" + Num(c.x) + " " + Num(c.y - h) + "L" +
           Num(c.x + w) + " " + Num(c.y + h);
}

// The flags are independent, so a cross is simply vertical plus horizontal. The literal 31.5 must
// agree with kMiddle, where the hub is placed.
void DrawLaserSymbol(Svg& svg, bool vertical, bool horizontal, bool diagonal) {
    const Rgb c = palette::kLaser;
    const double lo = 11.0;
    const double hi = 52.0;
    if (vertical) {
        Beam(svg, {31.5, lo}, {31.5, hi}, c, 4.0);
        // The tip is 4 units beyond the beam and the head is 6 long, so it overlaps the beam by 2
        // and leaves no gap.
        ArrowHead(svg, {31.5, lo - 4}, {0, -1}, 6, palette::kWhite);
        ArrowHead(svg, {31.5, hi + 4}, {0, 1}, 6, palette::kWhite);
    }
    if (horizontal) {
        Beam(svg, {lo, 31.5}, {hi, 31.5}, c, 4.0);
        ArrowHead(svg, {lo - 4, 31.5}, {-1, 0}, 6, palette::kWhite);
        ArrowHead(svg, {hi + 4, 31.5}, {1, 0}, 6, palette::kWhite);
    }
    if (diagonal) {
        // 14.5 along each axis makes about 20.5 along the diagonal, the same reach as the straight
        // beams from 11 to 52.
        const double d = 14.5;
        Beam(svg, {31.5 - d, 31.5 - d}, {31.5 + d, 31.5 + d}, c, 3.6);
        Beam(svg, {31.5 + d, 31.5 - d}, {31.5 - d, 31.5 + d}, c, 3.6);
        // One over the square root of two, so that (k, k) has length one, as ArrowHead needs.
        const double k = 0.70710678;
        const double e = d + 4.0;
        ArrowHead(svg, {31.5 - e, 31.5 - e}, {-k, -k}, 5.5, palette::kWhite);
        ArrowHead(svg, {31.5 + e, 31.5 - e}, {k, -k}, 5.5, palette::kWhite);
        ArrowHead(svg, {31.5 + e, 31.5 + e}, {k, k}, 5.5, palette::kWhite);
        ArrowHead(svg, {31.5 - e, 31.5 + e}, {-k, k}, 5.5, palette::kWhite);
    }
    // The hub goes last to cover the place where the beams cross.
    svg.Circle(kMiddle, 5.0,
               Style::Fill(svg.Radial(kMiddle, 5, {{0, palette::kWhite}, {1, c.Lighter(0.3)}})));
}

// Shows just the range, 90 degrees wide and centred on -90. The pointer is a separate drawing
// because it turns while the range stays still.
void DrawRandom90Range(Svg& svg) {
    svg.Path(Sector(kMiddle, 22, -135, -45), Style::Fill(kAmber, 0.28));
    svg.Path(ArcPath(kMiddle, 22, -135, -45), Style::Stroke(kAmber, 2.2));
    svg.Line(kMiddle, Polar(kMiddle, 22, -135), Style::Stroke(kAmber, 1.6, 0.7));
    svg.Line(kMiddle, Polar(kMiddle, 22, -45), Style::Stroke(kAmber, 1.6, 0.7));
    svg.Circle(kMiddle, 4.0, Style::Fill(kAmber));
}

void DrawRandom90Pointer(Svg& svg) {
    // Points straight up; the item turns it to the sweeping angle.
    svg.Line(kMiddle, {31.5, 14}, Style::Stroke(palette::kWhite, 3.2));
    ArrowHead(svg, {31.5, 7}, {0, -1}, 8, palette::kWhite);
    svg.Circle(kMiddle, 4.0, Style::Fill(palette::kWhite));
    svg.Circle(kMiddle, 2.0, Style::Fill(kAmber));
}

void DrawCannon(Svg& svg) {
    const Rgb metal = Rgb::Hex(0x8C96D8);
    // Barrel straight up; the item turns it to the sweeping angle.
    svg.Rect(25.5, 7, 12, 24,
             Style::Fill(svg.Linear({25.5, 0}, {37.5, 0},
                                    {{0, metal.Lighter(0.35)}, {0.5, metal}, {1, metal.Darker(0.4)}})),
             3);
    svg.Rect(23.5, 5, 16, 6, Style::Fill(kAmber), 2.5);
    // The dome is drawn after the barrel and hides its lower end, which runs down to y 31. Its
    // gradient is centred at (27, 27), up and left of the middle, so the light seems to come from
    // there.
    svg.Circle(kMiddle, 13,
               Style::Fill(svg.Radial({27, 27}, 16, {{0, metal.Lighter(0.4)}, {1, metal.Darker(0.45)}})));
    svg.Circle(kMiddle, 13, Style::Stroke(palette::kInk, 1.2, 0.6));
    svg.Circle(kMiddle, 5, Style::Fill(kAmber));
    svg.Circle({29.5, 29.5}, 1.8, Style::Fill(palette::kWhite, 0.8));
}

void DrawLaserCircleSymbol(Svg& svg) {
    const Rgb c = palette::kLaser;
    // Eight beams 45 degrees apart run from radius 11 to 22. They start outside the ring, whose
    // stroke ends at 9.75, so the ring stays readable.
    for (int i = 0; i < 8; ++i) {
        const double a = -90.0 + 45.0 * i;
        Beam(svg, Polar(kMiddle, 11, a), Polar(kMiddle, 22, a), c, 3.2);
    }
    svg.Circle(kMiddle, 8.5, Style::Stroke(c, 2.5));
    svg.Circle(kMiddle, 5.5,
               Style::Fill(svg.Radial(kMiddle, 5.5, {{0, palette::kWhite}, {1, c.Lighter(0.4)}})));
}

void DrawSplashDrop(Svg& svg) {
    const Rgb c = palette::kSplash;
    const std::string drop =
        "M31.5 8C36 15 45 22 45 33C45 41.5 39 47.5 31.5 47.5C24 47.5 18 41.5 18 33C18 22 27 15 31.5 8Z";
    svg.Path(drop,
             Style::Fill(svg.Radial({28, 30}, 22, {{0, c.Lighter(0.55)}, {0.6, c}, {1, c.Darker(0.35)}})));
    svg.Path(drop, Style::Stroke(palette::kWhite, 1.4, 0.7));
    // The bolt's 24 box is centred at x 31.5 by starting at 19.5, which is 12 less.
    svg.PushTranslate(19.5, 18, 1.0);
    DrawBolt(svg, palette::kWhite);
    svg.Pop();
    svg.Ellipse({25.5, 27}, 2.5, 5, Style::Fill(palette::kWhite, 0.45));
}

void DrawBallInDisc(Svg& svg) {
    svg.Circle(kMiddle, 17, Style::Stroke(palette::kSplash, 3.0));
    svg.Circle(kMiddle, 20.5, Style::Stroke(palette::kSplash, 1.2, 0.6));
    svg.Circle(kMiddle, 12,
               Style::Fill(svg.Radial(
                   {29, 29}, 13,
                   {{0, palette::kWhite}, {0.7, Rgb::Hex(0xDFF9FF)}, {1, palette::kSplash.Lighter(0.2)}})));
    Spark(svg, {44, 18}, 4.5);
}

// Entry and exit of a pair share a colour and a number, so they can be matched on the field. pair
// indexes the palette unchecked; DrawBuff passes 0 to 2, shown as 1 to 3.
void DrawGate(Svg& svg, int pair, bool entry) {
    const Rgb c = palette::kGates[static_cast<std::size_t>(pair)];
    if (entry) {
        // A hole: dark core, rings drawn inward, arrows pointing in.
        svg.Circle(kMiddle, 24,
                   Style::Fill(svg.Radial(kMiddle, 24,
                                          {{0, palette::kInk}, {0.6, c.Darker(0.6)}, {1, c.Darker(0.2)}})));
        svg.Circle(kMiddle, 24, Style::Stroke(c, 3.0));
        svg.Circle(kMiddle, 17.5, Style::Stroke(c, 1.5, 0.6));
        for (int i = 0; i < 4; ++i) {
            const double a = -45.0 + 90.0 * i;
            const Pt tip = Polar(kMiddle, 19.5, a);
            const Pt dir = Normalised(kMiddle - tip);
            // The tip lies at radius 19.5 and points at the centre, so the head's base is at 24.5,
            // on the rim.
            ArrowHead(svg, tip, dir, 5.0, c.Lighter(0.3));
        }
    } else {
        // A source: bright core, rays out.
        svg.Circle(kMiddle, 24,
                   Style::Fill(svg.Radial(
                       kMiddle, 24, {{0, c.Lighter(0.75)}, {0.45, c.Lighter(0.1)}, {1, c.Darker(0.35)}})));
        svg.Circle(kMiddle, 24, Style::Stroke(c.Lighter(0.3), 3.0));
        for (int i = 0; i < 4; ++i) {
            const double a = -45.0 + 90.0 * i;
            // Here the tip is at radius 28.5 and points away from the centre, so the base is at
            // 23.5 and the head sticks out over the rim. Turning it inward would make an exit look
            // like an entry.
            ArrowHead(svg, Polar(kMiddle, 28.5, a), Normalised(Polar({0, 0}, 1, a)), 5.0, c.Lighter(0.3));
        }
    }
    GlyphStyle g;
    g.outline = 2.4;
    g.weight = 2.8;
    // The number goes last so that neither rings nor arrows cover it.
    DrawGlyphs(svg, std::to_string(pair + 1), kMiddle, 20, g);
}

void DrawMove(Svg& svg, double degrees) {
    // The chevrons are drawn pointing up and the whole drawing is turned, clockwise for positive
    // degrees. At -45 they point up and to the left.
    svg.PushRotate(degrees, kMiddle);
    const Style s = Style::Stroke(kArrowBlue, 5.0);
    svg.Path(Chevron({31.5, 24}, 11, 7), s);
    // The rear chevron is fainter and has no white core, so the front one leads and gives the
    // direction.
    svg.Path(Chevron({31.5, 37}, 11, 7), Style::Stroke(kArrowBlue, 5.0, 0.55));
    svg.Path(Chevron({31.5, 24}, 11, 7), Style::Stroke(palette::kWhite, 1.6, 0.8));
    svg.Pop();
}

void DrawMovingBar(Svg& svg) {
    svg.Rect(14, 27, 35, 9, Style::Fill(svg.Vertical(27, 36, kBarGrey.Lighter(0.4), kBarGrey.Darker(0.25))),
             4.5);
    // The head's base is at x 12 and the bar starts at 14, so a gap of 2 keeps them apart; the
    // right side mirrors this about 31.5.
    ArrowHead(svg, {6, 31.5}, {-1, 0}, 6, kBarGrey);
    ArrowHead(svg, {57, 31.5}, {1, 0}, 6, kBarGrey);
}

// Badge symbols in a 24 x 24 box.
void DrawGiftSymbol(Svg& svg) {
    const Rgb pink = palette::kBricks[5].top;
    svg.Rect(5, 11, 14, 10, Style::Fill(pink), 1.5);
    svg.Rect(4, 7.5, 16, 4.5, Style::Fill(pink.Lighter(0.25)), 1.5);
    svg.Rect(10.8, 7.5, 2.4, 13.5, Style::Fill(palette::kWhite));
    svg.Path(
        "M12 7.5C10 3 6.5 4 7.5 6.5C8.2 7.8 10.5 7.6 12 7.5C13.5 7.6 15.8 7.8 16.5 6.5C17.5 4 14 3 12 7.5Z",
        Style::Stroke(palette::kWhite, 1.6));
}

void DrawPinSymbol(Svg& svg) {
    svg.Line({12, 12}, {12, 21.5}, Style::Stroke(Rgb::Hex(0xC8CCE0), 2.0));
    const Rgb red = palette::kDanger;
    // The head covers the top of the needle, so the needle has to come first.
    svg.Circle({12, 8.5}, 5.5,
               Style::Fill(svg.Radial({10.5, 7}, 6, {{0, red.Lighter(0.5)}, {1, red.Darker(0.2)}})));
    svg.Circle({10.3, 6.8}, 1.6, Style::Fill(palette::kWhite, 0.8));
}

void DrawSawSymbol(Svg& svg) {
    const Rgb steel = Rgb::Hex(0xC8CCE0);
    svg.Polygon(Star({12, 12}, 10, 6.8, 8), Style::Fill(steel));
    // The disc's radius equals the inner radius of the teeth, 6.8, so only the teeth stay in the
    // lighter steel.
    svg.Circle({12, 12}, 6.8, Style::Fill(steel.Darker(0.25)));
    svg.Circle({12, 12}, 2.4, Style::Fill(palette::kInk));
}

void DrawLaserBadgeSymbol(Svg& svg) {
    const Rgb c = palette::kLaser;
    Beam(svg, {12, 3}, {12, 21}, c, 2.6);
    Beam(svg, {3, 12}, {21, 12}, c, 2.6);
    svg.Circle({12, 12}, 3.2, Style::Fill(palette::kWhite));
}

void DrawGemSymbol(Svg& svg) {
    // The gem is drawn in a 48 box, so half size fits it to the badge box.
    svg.PushTranslate(0, 0, 0.5);
    DrawGem(svg);
    svg.Pop();
}

// The badge in the brick's upper right corner.
constexpr Pt kBadge{50.5, 12.5};

// Takes a plain function pointer, so a symbol that needs more than the Svg, such as a colour,
// comes through a small wrapper like DrawBoltSymbol. The symbol's point (12, 12) lands on the
// badge centre whatever the scale.
void Badge(Svg& svg, Rgb accent, void (*symbol)(Svg&), double scale = 0.82) {
    svg.Circle(kBadge, 11.5, Style::Fill(palette::kInk, 0.82));
    svg.Circle(kBadge, 11.5, Style::Stroke(accent, 1.6));
    // At 0.82 half the box is 9.84, so the origin is (40.66, 2.66) and the 24 box shrinks to
    // 19.68, inside the ring of diameter 23 apart from its corners.
    svg.PushTranslate(kBadge.x - 12 * scale, kBadge.y - 12 * scale, scale);
    symbol(svg);
    svg.Pop();
}

void DrawFlameSymbol(Svg& svg) {
    DrawFlame(svg);
}
void DrawRocketSymbol(Svg& svg) {
    // The rocket is drawn nose up, and this turn makes it point up and to the right.
    svg.PushRotate(45, {12, 12});
    DrawRocket(svg);
    svg.Pop();
}
void DrawBoltSymbol(Svg& svg) {
    DrawBolt(svg, palette::kStar);
}
void DrawLockSymbol(Svg& svg) {
    DrawPadlock(svg, kGold);
}

}  // namespace

// Uses a 24 box with no transform of its own, so callers choose the size: the badge shrinks it and
// the hard level banner triples it. Moving the shape within the box shifts it in both places.
void DrawFlame(Svg& svg) {
    svg.Path(
        "M12 1.5C14.2 6.5 19.5 9 19.5 15C19.5 19.6 16.2 22.5 12 22.5C7.8 22.5 4.5 19.6 4.5 15C4.5 11.4 7 9.6 "
        "8.2 "
        "6.6C9.3 8.6 10.3 9.4 11 10C11.6 7 10.9 4.4 12 1.5Z",
        Style::Fill(svg.Vertical(2, 22, Rgb::Hex(0xFF5A3C), Rgb::Hex(0xFF8A1F))));
    svg.Path(
        "M12 9C13.6 12 16.2 13.2 16.2 16.6C16.2 19.1 14.3 20.8 12 20.8C9.7 20.8 7.8 19.1 7.8 16.9C7.8 14.9 "
        "9.2 "
        "14 9.9 12.4C10.6 13.5 11.2 14 11.6 14.3C11.8 12.5 11.4 10.8 12 9Z",
        Style::Fill(palette::kStar));
    svg.Ellipse({12, 18.2}, 2.2, 2.6, Style::Fill(palette::kWhite, 0.9));
}

void DrawRocket(Svg& svg) {
    const Rgb red = palette::kDanger;
    svg.Path("M10 17.5L12 23L14 17.5Z", Style::Fill(kAmber));
    svg.Path("M8.3 12.5L5 16.5L5 19.5L8.3 17.3Z", Style::Fill(red));
    svg.Path("M15.7 12.5L19 16.5L19 19.5L15.7 17.3Z", Style::Fill(red));
    // The hull comes after the exhaust and the fins and hides their inner edges; the nose and the
    // window then go on top of it.
    svg.Path("M12 1.5C15 4.5 15.8 8.8 15.8 13.5L15.8 17.8L8.2 17.8L8.2 13.5C8.2 8.8 9 4.5 12 1.5Z",
             Style::Fill(svg.Linear({8, 0}, {16, 0}, {{0, palette::kWhite}, {1, Rgb::Hex(0xB8BEDC)}})));
    svg.Path("M12 1.5C13.6 3 14.6 4.8 15.1 6.8L8.9 6.8C9.4 4.8 10.4 3 12 1.5Z", Style::Fill(red));
    svg.Circle({12, 10.5}, 2.1, Style::Fill(palette::kGem));
    svg.Circle({12, 10.5}, 2.1, Style::Stroke(palette::kInk, 0.8, 0.6));
}

void DrawBolt(Svg& svg, Rgb colour) {
    const std::string d = "M13.8 1.5L5.5 13.5L11 13.5L9.2 22.5L18.5 9.5L12.9 9.5L13.8 1.5Z";
    // The fill hides the inner half of this stroke, leaving 1.2 units of ink around the bolt to
    // set it off from its background.
    svg.Path(d, Style::Stroke(palette::kInk, 2.4, 0.55));
    svg.Path(d, Style::Fill(colour));
}

// Shared by the badge, the locked level pad and the lock picture. The shackle comes first, and its
// ends at y 11.5 vanish under the body, which starts at y 11.
void DrawPadlock(Svg& svg, Rgb body) {
    svg.Path("M8.3 11.5V8.6C8.3 6.1 9.9 4.4 12 4.4C14.1 4.4 15.7 6.1 15.7 8.6V11.5",
             Style::Stroke(Rgb::Hex(0xC8CCE0), 2.4));
    svg.Rect(5.5, 11, 13, 10.5, Style::Fill(svg.Vertical(11, 21.5, body.Lighter(0.3), body.Darker(0.2))),
             2.2);
    svg.Circle({12, 15.3}, 1.7, Style::Fill(palette::kInk));
    svg.Rect(11.3, 15.5, 1.4, 3.4, Style::Fill(palette::kInk), 0.6);
}

void DrawKeySymbol(Svg& svg) {
    const Style gold = Style::Stroke(kGold, 2.6);
    svg.Circle({8, 8.5}, 4.4, gold);
    // The shaft starts where the diagonal leaves the ring: 8 plus 4.4 times 0.707 is about 11.1.
    // The two bits below branch off at right angles to it.
    svg.Line({11.2, 11.7}, {20, 20.5}, gold);
    svg.Line({16.3, 16.6}, {18.6, 14.3}, gold);
    svg.Line({18.6, 18.9}, {20.9, 16.6}, gold);
}

// Goes under the symbol, so it must be called first. The halo starts to fade at 0.7 of its radius,
// about 22, and the disc of radius 26.5 covers most of it, leaving a soft edge outside the ring.
void DrawItemDisc(Svg& svg, Rgb colour) {
    svg.Circle(kMiddle, 31.5, Style::Fill(svg.Radial(kMiddle, 31.5, {{0.7, colour, 0.35}, {1, colour, 0}})));
    svg.Circle(
        kMiddle, 26.5,
        Style::Fill(svg.Radial({27, 25}, 30, {{0, colour.Darker(0.45)}, {1, colour.Darker(0.72)}}), 0.92));
    svg.Circle(kMiddle, 26.5, Style::Stroke(colour, 2.0, 0.9));
}

// Draws one item by its type number. Apart from the gates, which bring their own disc, the types
// get DrawItemDisc in their family's colour first. An unknown type draws nothing and leaves the
// picture empty.
void DrawBuff(Svg& svg, int type) {
    switch (type) {
        case 0:
        case 1:
        case 11:
        case 12:
        case 13: {
            // Closes the gap in the numbering: types 0 and 1 give +1 and +2, and types 11, 12 and
            // 13 give +3, +4 and +5.
            const int n = type <= 1 ? type + 1 : type - 8;
            DrawItemDisc(svg, palette::kPositive);
            GlyphStyle g;
            g.outline = 2.0;
            g.weight = 2.8;
            DrawGlyphs(svg, "+" + std::to_string(n), kMiddle, 22, g);
            break;
        }
        case 2:
            DrawItemDisc(svg, palette::kLaser);
            DrawLaserSymbol(svg, true, false, false);
            break;
        case 3:
            DrawItemDisc(svg, palette::kLaser);
            DrawLaserSymbol(svg, false, true, false);
            break;
        case 4:
            DrawItemDisc(svg, palette::kLaser);
            DrawLaserSymbol(svg, true, true, false);
            break;
        case 5:
            DrawItemDisc(svg, palette::kLaser);
            DrawLaserSymbol(svg, false, false, true);
            break;
        case 6:
            DrawItemDisc(svg, kAmber);
            DrawRandom90Range(svg);
            break;
        case 7:
            DrawItemDisc(svg, kAmber);
            DrawCannon(svg);
            break;
        case 8:
            DrawItemDisc(svg, palette::kLaser);
            DrawLaserCircleSymbol(svg);
            break;
        case 9:
            DrawItemDisc(svg, kBarGrey);
            DrawMovingBar(svg);
            break;
        case 10:
            DrawItemDisc(svg, palette::kSplash);
            DrawSplashDrop(svg);
            break;
        case 14:
        case 16:
        case 18:
            // Entries are the even numbers and exits the odd ones after them, so 14 and 15 are
            // pair 0, and 18 and 19 are pair 2.
            DrawGate(svg, (type - 14) / 2, true);
            break;
        case 15:
        case 17:
        case 19:
            DrawGate(svg, (type - 15) / 2, false);
            break;
        case 20:
        case 21:
        case 22:
        case 23:
            DrawItemDisc(svg, kArrowBlue);
            // MOVE_LEFT_UP, MOVE_RIGHT_UP, MOVE_RIGHT_DOWN, MOVE_LEFT_DOWN.
            DrawMove(svg, -45.0 + 90.0 * (type - 20));
            break;
        case 24:
            DrawItemDisc(svg, palette::kSplash);
            DrawBallInDisc(svg);
            break;
        default:
            break;
    }
}

// Several types share a mark. The bombs, 0 to 3 and 10, all get the flame, and the saws, 13 to 16,
// the same blade; the arrows or teeth that tell them apart are drawn separately. An unknown type
// leaves the picture untouched.
void DrawEventMark(Svg& svg, int type) {
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 10:
            Badge(svg, Rgb::Hex(0xFF8A1F), DrawFlameSymbol);
            break;
        case 4:
            Badge(svg, palette::kDanger, DrawRocketSymbol);
            break;
        case 5:
            Badge(svg, palette::kStar, DrawBoltSymbol);
            break;
        case 6:
            Badge(svg, palette::kBricks[5].top, DrawGiftSymbol);
            break;
        case 7:
            Badge(svg, palette::kGem, DrawGemSymbol);
            break;
        case 8:
            Badge(svg, palette::kDanger, DrawPinSymbol);
            break;
        case 9:
            Badge(svg, palette::kLaser, DrawLaserBadgeSymbol);
            break;
        case 11:
            Badge(svg, kGold, DrawLockSymbol, 0.9);
            break;
        case 12:
            Badge(svg, kGold, DrawKeySymbol);
            break;
        case 13:
        case 14:
        case 15:
        case 16:
            Badge(svg, Rgb::Hex(0xC8CCE0), DrawSawSymbol);
            break;
        default:
            break;
    }
}

void DrawSawTeeth(Svg& svg) {
    // Along the bottom edge, tips outward; the brick view turns it to the saw's side.
    const Rgb steel = Rgb::Hex(0xC8CCE0);
    std::vector<Pt> teeth{{1, 53}};
    const int n = 7;
    const double w = 61.0 / n;
    // Each step adds a tip and the next valley. With seven teeth w is about 8.71, so the first tip
    // is at x 5.36, the next valley at 9.71, and the last valley lands on 62, level with the end
    // of the bar.
    for (int i = 0; i < n; ++i) {
        teeth.push_back({1 + w * (i + 0.5), 62.5});
        teeth.push_back({1 + w * (i + 1), 53});
    }
    svg.Rect(1, 50.5, 61, 4, Style::Fill(steel.Darker(0.35)), 1.5);
    svg.Polygon(teeth, Style::Fill(svg.Vertical(53, 63, steel.Lighter(0.4), steel.Darker(0.3))));
    svg.Polygon(teeth, Style::Stroke(palette::kInk, 0.8, 0.6));
}

// Always lays the arrows out sideways and turns them a quarter for the vertical case, so there is
// one set of coordinates to maintain.
void DrawBombArrows(Svg& svg, bool vertical) {
    svg.PushRotate(vertical ? 90.0 : 0.0, kMiddle);
    const Rgb c = palette::kStar;
    for (int side : {-1, 1}) {
        const Pt tip{31.5 + side * 30.0, 31.5};
        const Pt dir{static_cast<double>(side), 0};
        svg.Line(tip - dir * 14.0, tip - dir * 5.0, Style::Stroke(palette::kInk, 6.0, 0.5));
        svg.Line(tip - dir * 14.0, tip - dir * 5.0, Style::Stroke(c, 3.0));
        // The ink head is larger and half a unit further out than the coloured one painted over
        // it, which leaves a dark outline around the arrow.
        ArrowHead(svg, tip + dir * 0.5, dir, 9.0, palette::kInk);
        ArrowHead(svg, tip, dir, 7.5, c);
    }
    svg.Pop();
}

void AddItems(Pictures& out) {
    for (int type = 0; type <= 24; ++type) {
        // The file number is one more than the type, so type 0 becomes buff_01 and type 24
        // buff_25. The ready previews below use the type itself, so the two series must not be
        // mixed up.
        out.push_back({engine::Format("Bricks/BuffBricks/buff_{0:D2}", type + 1),
                       [=] { return One([=](Svg& s) { DrawBuff(s, type); }); }});
    }
    // Event pictures by number: 1 every bomb kind, then BRICK_EVENT_TYPE + 1 from the missile on.
    for (int number : {1, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17}) {
        // Number 1 maps to type 0 and the others to one less, so 5 is type 4 and 17 is type 16.
        // The missing numbers 2, 3, 4 and 11 would be types 1, 2, 3 and 10, which share the flame
        // of number 1.
        const int type = number == 1 ? 0 : number - 1;
        out.push_back({engine::Format("Bricks/EventBricks/event_{0:D2}", number),
                       [=] { return One([=](Svg& s) { DrawEventMark(s, type); }); }});
    }
    // Ready previews of items, by BUFF_TYPE value; 0 stands for every extra-ball kind.
    for (int type = 0; type <= 24; ++type) {
        // Skips the other extra-ball types, since the picture for 0 stands for them with a plain
        // plus and a ball instead of a count.
        if (type == 1 || (type >= 11 && type <= 13)) {
            continue;
        }
        out.push_back({engine::Format("ready/buff_{0:D2}", type), [=] {
                           return One([=](Svg& s) {
                               if (type == 0) {
                                   DrawItemDisc(s, palette::kPositive);
                                   GlyphStyle g;
                                   g.outline = 2.0;
                                   DrawGlyphs(s, "+", {31.5, 31.5}, 26, g);
                                   DrawBall(s, 0, {44, 44}, 7);
                                   return;
                               }
                               DrawBuff(s, type);
                               // The field picture of this type has the range alone, so the
                               // preview adds the pointer to show the complete item.
                               if (type == 6) {
                                   DrawRandom90Pointer(s);
                               }
                           });
                       }});
    }
    // Ready previews of brick events, by BRICK_EVENT_TYPE value: the mark with what it fires.
    for (int type = 0; type <= 16; ++type) {
        out.push_back({engine::Format("ready/event_{0:D2}", type), [=] {
                           return One([=](Svg& s) {
                               // Type 1 gets the sideways arrows, type 2 the upright ones and type
                               // 3 both. Type 10 also gets both, turned by 45 degrees into a
                               // diagonal cross.
                               if (type == 1 || type == 3 || type == 10) {
                                   s.PushRotate(type == 10 ? 45.0 : 0.0, kMiddle);
                                   DrawBombArrows(s, false);
                                   s.Pop();
                               }
                               if (type == 2 || type == 3 || type == 10) {
                                   s.PushRotate(type == 10 ? 45.0 : 0.0, kMiddle);
                                   DrawBombArrows(s, true);
                                   s.Pop();
                               }
                               if (type >= 13) {
                                   // The game turns the teeth by 180 - 90k degrees anticlockwise; SVG turns
                                   // clockwise.
                                   s.PushRotate(-(180.0 - 90.0 * (type - 13)), kMiddle);
                                   DrawSawTeeth(s);
                                   s.Pop();
                               }
                               // The badge goes last so that arrows and teeth cannot cover it.
                               DrawEventMark(s, type);
                           });
                       }});
    }
}

}  // namespace art
