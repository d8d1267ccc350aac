// The play field's own pictures: walls, floor, aim guide, effects and the item and brick looks
// that move on their own (ArtPaths::Field). 100 picture units make one world unit.
#include "art/ArtPaths.h"
#include "tools/artgen/art/ArtParts.h"
#include "tools/artgen/art/Glyphs.h"

#include <cmath>

namespace art {
namespace {

namespace F = ArtPaths::Field;

// Goes from the core colour in the centre to the main colour at 35% of the radius, then fades to
// nothing at the rim. The last stop keeps the same colour with zero opacity, so the fade does not
// turn grey on its way out.
void SoftDot(Svg& svg, Pt c, double r, Rgb colour, Rgb core) {
    svg.Circle(c, r, Style::Fill(svg.Radial(c, r, {{0, core}, {0.35, colour}, {1, colour, 0}})));
}

// A bright band across the picture's height, the long way along x.
void BeamStrip(Svg& svg, double w, double h, Rgb colour) {
    // The stops mirror each other about 0.5. At height 32 the white line lies at y 16, the full
    // colour at 12.8 and 19.2, and the edges are clear. Nothing changes along x, so the strip can
    // be stretched lengthwise without showing it.
    svg.Rect(0, 0, w, h,
             Style::Fill(svg.Linear({0, 0}, {0, h},
                                    {{0, colour, 0},
                                     {0.25, colour, 0.45},
                                     {0.4, colour},
                                     {0.5, palette::kWhite},
                                     {0.6, colour},
                                     {0.75, colour, 0.45},
                                     {1, colour, 0}})));
}

void FieldBackground(Svg& svg) {
    // The gradient fills the whole picture, so it has to come before the marks.
    DrawFieldGradient(svg, 715, 860);
    // Faint marks at the cell corners, so distances read without adding noise.
    for (int x = 1; x < 11; ++x) {
        for (int y = 1; y < 13; ++y) {
            // Cells are 65 units, and 11 columns fill the width of 715. Rows are counted from the
            // bottom because 13 of them make 845, which leaves a 15 unit strip at the top; the
            // lowest marks lie at y 795 and the highest at 80.
            svg.Circle({x * 65.0, 860 - y * 65.0}, 1.6, Style::Fill(palette::kWallEdge, 0.22));
        }
    }
}

// Both walls are 24 thick and 256 long with the same bands, turned by a quarter. The drawing does
// not change along its length, so a longer wall can repeat or stretch it.
void Wall(Svg& svg, bool side) {
    const double w = side ? 24 : 256;
    const double h = side ? 256 : 24;
    svg.Rect(0, 0, w, h, Style::Fill(palette::kWall));
    // Inner edge towards the field: the right edge of a side wall (mirrored for the other side),
    // the bottom edge of the top wall.
    if (side) {
        // Across the thickness: 0 to 8 is the darker outer side, 20 to 23 a faint glow and 23 to
        // 24 the bright edge line. The top wall below uses the same numbers along y, so change
        // both together.
        svg.Rect(0, 0, 8, h, Style::Fill(palette::kWall.Darker(0.25)));
        svg.Rect(w - 1, 0, 1, h, Style::Fill(palette::kWallEdge));
        svg.Rect(w - 4, 0, 3, h, Style::Fill(palette::kWallEdge, 0.25));
    } else {
        svg.Rect(0, 0, w, 8, Style::Fill(palette::kWall.Darker(0.25)));
        svg.Rect(0, h - 1, w, 1, Style::Fill(palette::kWallEdge));
        svg.Rect(0, h - 4, w, 3, Style::Fill(palette::kWallEdge, 0.25));
    }
}

void Floor(Svg& svg) {
    svg.Rect(0, 0, 256, 24, Style::Fill(svg.Vertical(0, 24, palette::kWall, palette::kFieldTop)));
    // The bright line and the faint band below it lie over the gradient, so they must be drawn
    // after it.
    svg.Rect(0, 0, 256, 2, Style::Fill(palette::kGem, 0.7));
    svg.Rect(0, 2, 256, 6, Style::Fill(svg.Vertical(2, 8, palette::kGem, palette::kGem), 0.12));
}

void LaunchMarker(Svg& svg) {
    svg.Ellipse({32, 16}, 30, 14,
                Style::Fill(svg.Radial({32, 16}, 30, {{0, palette::kGem, 0.35}, {1, palette::kGem, 0}})));
    // The rings are much wider than high, which makes them look like circles lying flat on the
    // floor.
    svg.Ellipse({32, 16}, 18, 7, Style::Stroke(palette::kGem, 2.4, 0.9));
    svg.Ellipse({32, 16}, 24, 10, Style::Stroke(palette::kGem, 1.2, 0.4));
}

void AimArrow(Svg& svg) {
    // Halo first, then the solid arrow on the same points, so the part of the halo that stays
    // clearly visible is the stroke outside the arrow. The arrow points up, with a notch in its
    // base at {16, 19}.
    svg.Polygon({{16, 3}, {28, 25}, {16, 19}, {4, 25}},
                Style::Fill(palette::kWhite, 0.3).WithStroke(palette::kWhite, 4, 0.25));
    svg.Polygon({{16, 3}, {28, 25}, {16, 19}, {4, 25}}, Style::Fill(palette::kWhite));
}

void GuardBrick(Svg& svg) {
    const double w = 715;
    // The body covers y 4 to 36 of a picture 40 high, which leaves room above and below for the
    // outer half of the 2.5 wide border.
    svg.Rect(0, 4, w, 32, Style::Fill(svg.Vertical(4, 36, palette::kGem, palette::kGem.Darker(0.5)), 0.35),
             10);
    // Hexagons start at 8 and repeat every 26 units. The last start below 707 is 684, so there are
    // 27 of them and the last, centred at 690 with radius 9, still ends inside the bar.
    for (double x = 8; x < w - 8; x += 26) {
        svg.Polygon(RegularPolygon({x + 6, 20}, 9, 6, 0), Style::Stroke(palette::kGem, 1.5, 0.5));
    }
    // Border and shine come after the hexagons, so the pattern stays beneath them.
    svg.Rect(0, 4, w, 32, Style::Stroke(palette::kGem, 2.5), 10);
    svg.Rect(6, 8, w - 12, 3, Style::Fill(palette::kWhite, 0.5), 1.5);
}

void EndAlert(Svg& svg) {
    const Rgb c = palette::kDanger;
    // The fill is weak, 0.1 at the top and 0.35 at the bottom, so whatever lies under the picture
    // still shows through.
    svg.Rect(2, 2, 59, 59, Style::Fill(svg.Linear({0, 2}, {0, 61}, {{0, c, 0.1}, {1, c, 0.35}})), 9);
    svg.Rect(2, 2, 59, 59, Style::Stroke(c, 2.5, 0.9), 9);
    // A warning mark: bar and dot.
    svg.Rect(28, 13, 7, 24, Style::Fill(c), 3.5);
    // The bar spans x 28 to 35, so its middle is 31.5, the same as the dot's. It ends at y 37 and
    // the dot starts at 41.5.
    svg.Circle({31.5, 46}, 4.5, Style::Fill(c));
}

void EndAlertArea(Svg& svg) {
    const Rgb c = palette::kDanger;
    // Opacity starts at zero so that the area has no hard upper edge, reaches 0.3 at y 56 and is
    // strongest at the line along the bottom.
    svg.Rect(0, 0, 715, 80,
             Style::Fill(svg.Linear({0, 0}, {0, 80}, {{0, c, 0}, {0.7, c, 0.3}, {1, c, 0.55}})));
    svg.Rect(0, 77, 715, 3, Style::Fill(c));
}

void Boom(Svg& svg) {
    const Pt c{96, 96};
    // The fireball fades to nothing at radius 94, two units inside the 192 wide picture, so it
    // shows no straight cut. The stars are laid over it from large to small, the brightest last.
    svg.Circle(c, 94,
               Style::Fill(svg.Radial(c, 94,
                                      {{0, palette::kWhite},
                                       {0.25, palette::kStar},
                                       {0.6, Rgb::Hex(0xFF8A1F), 0.6},
                                       {1, palette::kDanger, 0}})));
    svg.Polygon(Star(c, 90, 30, 8), Style::Fill(palette::kStar, 0.5));
    svg.Polygon(Star(c, 56, 22, 8), Style::Fill(palette::kWhite, 0.8));
}

void Missile(Svg& svg) {
    // Nose up; the flame trails below.
    svg.Path("M8 30C10 40 12 46 12 47C12 46 14 40 16 30Z",
             Style::Fill(svg.Vertical(30, 47, palette::kStar, Rgb::Hex(0xFF5A3C))));
    // Moves the rocket down by 8 units without scaling it. The flame was drawn before the shift,
    // in picture coordinates, so the rocket is painted over any part of it that it meets. Each
    // push needs its Pop, or later drawing would stay shifted.
    svg.PushTranslate(0, 8, 1.0);
    DrawRocket(svg);
    svg.Pop();
}

void MissileTarget(Svg& svg) {
    const Rgb c = palette::kDanger;
    svg.Circle(kMiddle, 22, Style::Stroke(c, 3));
    svg.Circle(kMiddle, 12, Style::Stroke(c, 2, 0.8));
    svg.Circle(kMiddle, 3, Style::Fill(c));
    for (int i = 0; i < 4; ++i) {
        const double a = 90.0 * i;
        // Each tick runs from radius 16 to 29: it crosses the outer ring at 22 and keeps clear of
        // the inner one, whose stroke ends at 13.
        svg.Line(Polar(kMiddle, 16, a), Polar(kMiddle, 29, a), Style::Stroke(c, 3));
    }
}

void LightningBolt(Svg& svg) {
    // The zigzag starts at y 0 and ends at y 128, the full height of the picture, so the bolt
    // reaches both ends of whatever it is stretched over.
    const std::vector<Pt> zig = {{16, 0}, {8, 30}, {22, 52}, {9, 80}, {23, 100}, {14, 128}};
    // Three strokes on the same points, from wide and faint to narrow and white. In any other
    // order the wide ones would hide the core.
    svg.Polyline(zig, Style::Stroke(palette::kGem, 10, 0.25));
    svg.Polyline(zig, Style::Stroke(palette::kGem, 5));
    svg.Polyline(zig, Style::Stroke(palette::kWhite, 2));
}

void SplashPoint(Svg& svg) {
    SoftDot(svg, {16, 16}, 16, palette::kSplash, palette::kWhite);
    // Scales a 24 unit symbol to 20 units; with an offset of 6 on each side it sits in the middle
    // of the 32 unit picture.
    svg.PushTranslate(6, 6, 20.0 / 24.0);
    DrawBolt(svg, palette::kWhite);
    svg.Pop();
}

void AddBallDrop(Svg& svg) {
    // A corner radius of 18 is half the height of 36, which gives the pill fully round ends. The
    // border repeats the same box and radius.
    svg.Rect(
        2, 6, 92, 36,
        Style::Fill(svg.Vertical(6, 42, palette::kPositive.Darker(0.35), palette::kPositive.Darker(0.65))),
        18);
    svg.Rect(2, 6, 92, 36, Style::Stroke(palette::kPositive, 2.5), 18);
    DrawBall(svg, 0, {22, 24}, 11);
    GlyphStyle g;
    g.outline = 2;
    // The amount is part of the picture, so showing another number takes another drawing.
    DrawGlyphs(svg, "+50", {60, 24}, 20, g);
}

void LaserGlow(Svg& svg) {
    const Rgb c = palette::kLaser;
    // Each frame lies 1.5 units further in and is narrower, with a corner radius smaller by one,
    // so the glow runs from a wide faint edge to a thin white line. The middle stays empty and
    // leaves the brick visible.
    svg.Rect(2, 2, 59, 59, Style::Stroke(c, 6, 0.25), 10);
    svg.Rect(3.5, 3.5, 56, 56, Style::Stroke(c, 3, 0.6), 9);
    svg.Rect(5, 5, 53, 53, Style::Stroke(palette::kWhite, 1, 0.5), 8);
}

void UnlockBurst(Svg& svg) {
    const Rgb gold = Rgb::Hex(0xFFC93C);
    // The glow is strongest at 0.7 of the radius, about 19.6, just under the ring at 20, and clear
    // in the centre and at the rim.
    svg.Circle(kMiddle, 28,
               Style::Fill(svg.Radial(kMiddle, 28, {{0, gold, 0}, {0.7, gold, 0.3}, {1, gold, 0}})));
    svg.Circle(kMiddle, 20, Style::Stroke(gold, 2.5));
    for (int i = 0; i < 8; ++i) {
        // The eight stars start half a step round, at 22.5 degrees, so none sits exactly at the
        // top or the sides. Their tips reach radius 30.
        svg.Polygon(Star(Polar(kMiddle, 26, 22.5 + 45.0 * i), 4, 1.1, 4), Style::Fill(palette::kWhite));
    }
}

void OpenCloseClosed(Svg& svg) {
    // A steel frame and dark glass over a closed brick: it takes no hits now.
    const Rgb steel = Rgb::Hex(0xB8BEDC);
    svg.Rect(2, 2, 59, 59, Style::Fill(palette::kInk, 0.38), 9);
    // Two outlines in one path: the frame's outside and its opening. The even-odd rule used for
    // the fill below counts a point in the opening as crossed twice and leaves it empty; both
    // outlines turn the same way, so the default rule would fill it.
    const std::string band = RoundedPath({{1, 1}, {62, 1}, {62, 62}, {1, 62}}, 10) +
                             RoundedPath({{8, 8}, {55, 8}, {55, 55}, {8, 55}}, 5);
    svg.Path(band, Style::Fill(svg.Vertical(1, 62, steel, steel.Darker(0.45))).EvenOdd());
    svg.Path(band, Style::Stroke(palette::kInk, 1, 0.6));
    // The frame band runs from 1 to 8, so 4.5 puts the rivets on its middle line.
    for (const Pt p : {Pt{4.5, 4.5}, Pt{58.5, 4.5}, Pt{58.5, 58.5}, Pt{4.5, 58.5}}) {
        svg.Circle(p, 2, Style::Fill(steel.Lighter(0.5)));
    }
    svg.Line({10, 54}, {54, 10}, Style::Stroke(palette::kWhite, 2, 0.2));
}

void OpenCloseOpen(Svg& svg) {
    const Rgb steel = Rgb::Hex(0xB8BEDC);
    const Style s = Style::Stroke(steel, 4);
    // Each corner bracket has arms of 13 units and leaves the sides open. The stroke is 4 wide
    // around lines at 3 and 60, so its straight outer edges lie at 1 and 62, the same as the
    // closed frame's.
    svg.Path("M3 16L3 3L16 3", s);
    svg.Path("M47 3L60 3L60 16", s);
    svg.Path("M60 47L60 60L47 60", s);
    svg.Path("M16 60L3 60L3 47", s);
}

void AddBallRing(Svg& svg) {
    const Rgb c = palette::kPositive;
    for (int i = 0; i < 12; ++i) {
        const double a = 30.0 * i;
        // Twelve arcs start 30 degrees apart and are 18 degrees long, which leaves gaps of 12
        // degrees.
        svg.Path(ArcPath(kMiddle, 29, a, a + 18), Style::Stroke(c, 3, 0.9));
    }
    // The white dot sits at the top, since -90 degrees points up. The dashes repeat every 30
    // degrees, so this dot is what makes a turn of the ring readable.
    svg.Circle(Polar(kMiddle, 29, -90), 3, Style::Fill(palette::kWhite));
}

void LaserCirclePulse(Svg& svg) {
    const Rgb c = palette::kLaser;
    // Clear in the centre and at the rim, with the white peak at 0.85 of the radius, about 26, so
    // the gradient alone forms a ring.
    svg.Circle(kMiddle, 31,
               Style::Fill(svg.Radial(kMiddle, 31,
                                      {{0, c, 0}, {0.7, c, 0.35}, {0.85, palette::kWhite, 0.8}, {1, c, 0}})));
}

void BallSplash(Svg& svg) {
    svg.Circle({14, 14}, 13, Style::Stroke(palette::kSplash, 2.4));
    // The gradient's centre is 2 units up and left of the disc's centre, which moves the highlight
    // off the middle and makes the ball look round.
    svg.Circle({14, 14}, 10,
               Style::Fill(svg.Radial({12, 12}, 11, {{0, palette::kWhite}, {1, Rgb::Hex(0xCFF8FF)}})));
    svg.Circle({14, 14}, 13.5, Style::Stroke(palette::kWhite, 0.8, 0.5));
}

void Random90Fan(Svg& svg) {
    // The ink line is 2.3 units wider than the white one above it and leaves a dark edge of about
    // 1.15 on each side, so the pointer can be read on light colours.
    svg.Line(kMiddle, {31.5, 14}, Style::Stroke(palette::kInk, 5.5, 0.5));
    svg.Line(kMiddle, {31.5, 14}, Style::Stroke(palette::kWhite, 3.2));
    // The base of the arrowhead at y 15 overlaps the end of the line at 14, so no gap shows
    // between them.
    svg.Polygon({{31.5, 3}, {38, 15}, {25, 15}},
                Style::Fill(palette::kWhite).WithStroke(palette::kInk, 1, 0.5));
    svg.Circle(kMiddle, 4, Style::Fill(palette::kWhite));
}

}  // namespace

// Pairs each picture name with its size and its drawing. The drawing functions use fixed
// coordinates and are not told this size, so a size changed here must also be changed in the
// function, or the drawing is cut off or leaves an empty margin.
void AddField(Pictures& out) {
    AddSvgPicture(out, F::kBackground, 715, 860, FieldBackground);
    AddSvgPicture(out, F::kWallSide, 24, 256, [](Svg& s) { Wall(s, true); });
    AddSvgPicture(out, F::kWallTop, 256, 24, [](Svg& s) { Wall(s, false); });
    AddSvgPicture(out, F::kWallFlash, 24, 256, [](Svg& s) { s.Rect(0, 0, 24, 256, Style::Fill(palette::kWhite)); });
    AddSvgPicture(out, F::kFloor, 256, 24, Floor);
    AddSvgPicture(out, F::kLaunchMarker, 64, 32, LaunchMarker);
    // Core and colour are both white here, so the dot stays solid to 35% of its radius, 2.8 units,
    // and then fades.
    AddSvgPicture(out, F::kAimDot, 16, 16, [](Svg& s) { SoftDot(s, {8, 8}, 8, palette::kWhite, palette::kWhite); });
    AddSvgPicture(out, F::kAimDotGolden, 16, 16, [](Svg& s) {
        SoftDot(s, {8, 8}, 8, palette::kStar, palette::kWhite);
    });
    AddSvgPicture(out, F::kAimArrow, 32, 32, AimArrow);
    AddSvgPicture(out, F::kBounceMarker, 32, 32, [](Svg& s) {
        s.Circle({16, 16}, 12, Style::Stroke(palette::kWhite, 2.5, 0.9));
        s.Circle({16, 16}, 15, Style::Stroke(palette::kWhite, 1, 0.35));
        s.Circle({16, 16}, 3, Style::Fill(palette::kWhite));
    });
    AddSvgPicture(out, F::kGuardBrick, 715, 40, GuardBrick);
    AddSvgPicture(out, F::kEndAlert, 63, 63, EndAlert);
    AddSvgPicture(out, F::kEndAlertArea, 715, 80, EndAlertArea);
    AddSvgPicture(out, F::kShardSquare, 16, 16, [](Svg& s) {
        s.Rect(1, 1, 14, 14, Style::Fill(palette::kWhite), 3);
        s.Rect(1, 10, 14, 5, Style::Fill(palette::kInk, 0.18), 2);
    });
    AddSvgPicture(out, F::kShardTriangle, 16, 16, [](Svg& s) {
        s.Polygon({{8, 1}, {15, 14.5}, {1, 14.5}},
                  Style::Fill(palette::kWhite).WithStroke(palette::kWhite, 1));
        s.Polygon({{8, 10}, {15, 14.5}, {1, 14.5}}, Style::Fill(palette::kInk, 0.18));
    });
    AddSvgPicture(out, F::kBoom, 192, 192, Boom);
    AddSvgPicture(out, F::kBlastBeam, 128, 32, [](Svg& s) { BeamStrip(s, 128, 32, palette::kStar); });
    AddSvgPicture(out, F::kLaserBeam, 128, 32, [](Svg& s) { BeamStrip(s, 128, 32, palette::kLaser); });
    AddSvgPicture(out, F::kMissile, 24, 48, Missile);
    AddSvgPicture(out, F::kMissileTarget, 63, 63, MissileTarget);
    AddSvgPicture(out, F::kLightningBolt, 32, 128, LightningBolt);
    // Scales a 48 unit drawing to 32 and moves it down by one unit.
    AddSvgPicture(out, F::kGem, 32, 32, [](Svg& s) {
        s.PushTranslate(0, 1, 32.0 / 48.0);
        DrawGem(s);
        s.Pop();
    });
    AddSvgPicture(out, F::kSplashPoint, 32, 32, SplashPoint);
    AddSvgPicture(out, F::kAddBallDrop, 96, 48, AddBallDrop);
    // Fades evenly from the centre to the rim, without the solid middle that SoftDot would give.
    AddSvgPicture(out, F::kParticle, 16, 16, [](Svg& s) {
        s.Circle({8, 8}, 8,
                 Style::Fill(s.Radial({8, 8}, 8, {{0, palette::kWhite}, {1, palette::kWhite, 0}})));
    });
    AddSvgPicture(out, F::kBombArrowH, 63, 63, [](Svg& s) { DrawBombArrows(s, false); });
    AddSvgPicture(out, F::kBombArrowV, 63, 63, [](Svg& s) { DrawBombArrows(s, true); });
    AddSvgPicture(out, F::kSawTeeth, 63, 63, DrawSawTeeth);
    AddSvgPicture(out, F::kLaserGlow, 63, 63, LaserGlow);
    // A 24 unit symbol enlarged to 28, with a margin of 2 on each side of the 32 unit picture.
    AddSvgPicture(out, F::kKey, 32, 32, [](Svg& s) {
        s.PushTranslate(2, 2, 28.0 / 24.0);
        DrawKeySymbol(s);
        s.Pop();
    });
    AddSvgPicture(out, F::kUnlockBurst, 63, 63, UnlockBurst);
    AddSvgPicture(out, F::kOpenCloseClosed, 63, 63, OpenCloseClosed);
    AddSvgPicture(out, F::kOpenCloseOpen, 63, 63, OpenCloseOpen);
    AddSvgPicture(out, F::kAddBallRing, 63, 63, AddBallRing);
    AddSvgPicture(out, F::kRandom90Fan, 63, 63, Random90Fan);
    // This entry and the others that call DrawBuff reuse its drawings by number, so a change to
    // one of those drawings also changes the picture on the field.
    AddSvgPicture(out, F::kRandom360Cannon, 63, 63, [](Svg& s) { DrawBuff(s, 7); });
    AddSvgPicture(out, F::kLaserCircle, 63, 63, [](Svg& s) { DrawBuff(s, 8); });
    AddSvgPicture(out, F::kLaserCirclePulse, 63, 63, LaserCirclePulse);
    AddSvgPicture(out, F::kSplashEnergy, 63, 63, [](Svg& s) { DrawBuff(s, 10); });
    AddSvgPicture(out, F::kSplashBallItem, 63, 63, [](Svg& s) { DrawBuff(s, 24); });
    AddSvgPicture(out, F::kBallSplash, 28, 28, BallSplash);
}

}  // namespace art
