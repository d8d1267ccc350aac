// Icons of the interface by game value: in-game items, start items, gems, help pages, promotion
// icons and the rank's country flags.
#include "art/ArtPaths.h"
#include "tools/artgen/art/ArtParts.h"
#include "tools/artgen/art/Glyphs.h"

#include "engine/core/Format.h"

#include <cmath>

namespace art {
namespace {

// Each picture gets an Svg of its own, which lives only for this call; the draw function has to
// use coordinates that fit the w x h canvas.
std::string One(double w, double h, const std::function<void(Svg&)>& draw) {
    Svg svg(w, h);
    draw(svg);
    return svg.Text();
}

// Lets a part be drawn in its own units at any position and scale. The draw function must pop
// whatever it pushes, otherwise the Pop here would end the wrong transform.
void Place(Svg& svg, double x, double y, double scale, const std::function<void(Svg&)>& draw) {
    svg.PushTranslate(x, y, scale);
    draw(svg);
    svg.Pop();
}

void Brick(Svg& svg, double x, double y, double size, int colour, int shape = 1) {
    // Scaling by size / kCell makes one brick cell come out `size` units wide, with x and y as its
    // top left corner. Marks placed later with the same three values therefore line up with the
    // brick.
    Place(svg, x, y, size / kCell, [=](Svg& s) { DrawBrick(s, 1, shape, colour); });
}

void Buff(Svg& svg, double x, double y, double size, int type) {
    Place(svg, x, y, size / kCell, [=](Svg& s) { DrawBuff(s, type); });
}

void Dots(Svg& svg, const std::vector<Pt>& path, double gap, double r, Rgb colour, double opacity = 0.9) {
    // Writing the test as i + 1 < size keeps an empty path from wrapping the unsigned size around.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Pt a = path[i];
        const Pt b = path[i + 1];
        // The gap is stretched so that whole steps fill the segment: a length of 106 with gap 12
        // gives 8 dots about 13.3 apart. The max keeps one dot on segments shorter than the gap
        // and prevents a division by zero below.
        const int n = std::max(1, static_cast<int>(Length(b - a) / gap));
        for (int k = 0; k < n; ++k) {
            // k stops before n, so a segment leaves out its end point. The next segment starts
            // there, which avoids a double dot at the bend, and the very last point of the path
            // gets none.
            svg.Circle(Lerp(a, b, static_cast<double>(k) / n), r, Style::Fill(colour, opacity));
        }
    }
}

// ---- in-game items and start items (96 x 96) ----

void DrawAddBallItem(Svg& svg) {
    // The glow goes down first and fades to zero opacity at its rim, so it has no visible edge
    // behind the balls and the text.
    svg.Circle(
        {48, 48}, 44,
        Style::Fill(svg.Radial({48, 48}, 44, {{0.6, palette::kPositive, 0.25}, {1, palette::kPositive, 0}})));
    DrawBall(svg, 0, {34, 44}, 15);
    DrawBall(svg, 1, {60, 38}, 13);
    DrawBall(svg, 6, {52, 60}, 12);
    GlyphStyle g;
    g.colour = palette::kPositive;
    g.outline = 3.0;
    g.weight = 3.0;
    // At height 22 the text is 44 wide, so it covers x 28 to 72 and y 69 to 91 and stays inside
    // the 96 unit canvas.
    DrawGlyphs(svg, "+50", {50, 80}, 22, g);
}

void DrawRemoveLineItem(Svg& svg) {
    // Bricks 24 wide in steps of 26 leave gaps of 2. The colour formula gives 1, 4 and 7 in this
    // row and 4, 6 and 8 in the one below.
    for (int i = 0; i < 3; ++i) {
        Brick(svg, 10 + i * 26.0, 18, 24, (i * 3 + 1) % 9);
    }
    // The bottom line, cut by a sweeping beam.
    for (int i = 0; i < 3; ++i) {
        Place(svg, 10 + i * 26.0, 50, 24 / kCell, [=](Svg& s) { DrawBrick(s, 1, 1, (i * 2 + 4) % 9); });
    }
    // Darkens the lower row only, before the beam is drawn, so that the beam stands out at full
    // brightness.
    svg.Rect(4, 46, 88, 32, Style::Fill(palette::kInk, 0.35), 6);
    // A wide faint stroke, a solid one and a thin white core on the same line make the glow; each
    // must come after the wider one or it would be hidden. The height 62 is the middle of the row,
    // which spans 50 to 74.
    svg.Line({4, 62}, {92, 62}, Style::Stroke(palette::kLaser, 12, 0.3));
    svg.Line({4, 62}, {92, 62}, Style::Stroke(palette::kLaser, 5));
    svg.Line({4, 62}, {92, 62}, Style::Stroke(palette::kWhite, 2));
    for (const Pt p : {Pt{20, 56}, Pt{48, 68}, Pt{76, 55}}) {
        svg.Polygon(Star(p, 6, 1.6, 4), Style::Fill(palette::kWhite));
    }
    svg.Path("M40 84L48 92L56 84", Style::Stroke(palette::kDanger, 4));
}

void DrawLaserStartItem(Svg& svg) {
    svg.Circle({48, 48}, 44,
               Style::Fill(svg.Radial({48, 48}, 44, {{0.5, palette::kLaser, 0.3}, {1, palette::kLaser, 0}})));
    const Rgb c = palette::kLaser;
    // The vertical beam is finished before the horizontal one starts, so the second cuts across
    // the first at the centre. The disc of radius 16 drawn afterwards hides that crossing, as the
    // widest stroke reaches only 7 from its line.
    for (const auto& [a, b] : {std::pair{Pt{48, 6}, Pt{48, 90}}, std::pair{Pt{6, 48}, Pt{90, 48}}}) {
        svg.Line(a, b, Style::Stroke(c, 14, 0.25));
        svg.Line(a, b, Style::Stroke(c, 7));
        svg.Line(a, b, Style::Stroke(palette::kWhite, 2.6));
    }
    svg.Circle({48, 48}, 16,
               Style::Fill(svg.Radial({44, 44}, 18, {{0, Rgb::Hex(0xB8BEEA)}, {1, Rgb::Hex(0x4A52A0)}})));
    svg.Circle({48, 48}, 16, Style::Stroke(c, 3));
    svg.Circle({48, 48}, 7, Style::Fill(svg.Radial({48, 48}, 7, {{0, palette::kWhite}, {1, c}})));
}

void DrawRocketStartItem(Svg& svg) {
    svg.Circle(
        {48, 48}, 44,
        Style::Fill(svg.Radial({48, 48}, 44, {{0.5, palette::kDanger, 0.25}, {1, palette::kDanger, 0}})));
    // Smoke trail towards the lower left.
    for (int i = 0; i < 4; ++i) {
        // The puffs shrink from radius 7 to 4 and fade from 0.35 to 0.14 as they move away. They
        // are drawn before the rocket, which therefore lies on top.
        svg.Circle({30 - i * 6.0, 68 + i * 6.0}, 7 - i, Style::Fill(palette::kWhite, 0.35 - i * 0.07));
    }
    Place(svg, 18, 12, 2.7, [](Svg& s) {
        // Turning about (12,12) keeps that point of the rocket in place: after the scale of 2.7
        // and the shift it sits at about (50.4, 44.4), near the middle of the icon.
        s.PushRotate(45, {12, 12});
        DrawRocket(s);
        s.Pop();
    });
}

void DrawSplashStartItem(Svg& svg) {
    const Rgb c = palette::kSplash;
    svg.Circle({48, 48}, 44, Style::Fill(svg.Radial({48, 48}, 44, {{0.45, c, 0.35}, {1, c, 0}})));
    svg.Circle({48, 48}, 30, Style::Stroke(c, 5));
    svg.Circle({48, 48}, 36, Style::Stroke(c, 2, 0.5));
    svg.Circle({48, 48}, 22,
               Style::Fill(svg.Radial(
                   {42, 42}, 24, {{0, palette::kWhite}, {0.7, Rgb::Hex(0xDFF9FF)}, {1, c.Lighter(0.2)}})));
    Place(svg, 36, 34, 1.05, [c](Svg& s) { DrawBolt(s, c); });
    for (int i = 0; i < 6; ++i) {
        // Six sparkles stand 60 degrees apart on a circle of radius 40, between the outer ring at
        // 36 and the rim of the glow at 44.
        svg.Polygon(Star(Polar({48, 48}, 40, -80.0 + 60 * i), 4.5, 1.2, 4),
                    Style::Fill(palette::kWhite, 0.9));
    }
}

// ---- gems ----

void DrawGemPile(Svg& svg, int count) {
    // Only a count of 3 selects the small pile; every other value gives the six gems. Each entry
    // holds a top left corner and a scale, listed from the bottom row upwards so that higher gems
    // overlap the lower ones.
    const std::vector<std::pair<Pt, double>> gems =
        count == 3 ? std::vector<std::pair<Pt, double>>{{{6, 20}, 0.75}, {{30, 22}, 0.7}, {{16, 6}, 0.8}}
                   : std::vector<std::pair<Pt, double>>{{{4, 46}, 0.7},  {{30, 50}, 0.65}, {{56, 46}, 0.7},
                                                        {{18, 26}, 0.8}, {{44, 28}, 0.8},  {{30, 6}, 0.9}};
    for (const auto& [at, scale] : gems) {
        Place(svg, at.x, at.y, scale, DrawGem);
    }
}

void DrawGemBag(Svg& svg) {
    const Rgb bag = Rgb::Hex(0x7C4DE8);
    // The order builds the depth: body first, then the cord, then the gathered top, which covers
    // part of the cord, and last the gem and its sparkle.
    svg.Path("M26 22C16 30 10 42 10 54C10 68 22 76 40 76C58 76 70 68 70 54C70 42 64 30 54 22Z",
             Style::Fill(svg.Radial({32, 40}, 46, {{0, bag.Lighter(0.35)}, {1, bag.Darker(0.35)}})));
    svg.Path("M26 22C30 18 50 18 54 22", Style::Stroke(palette::kStar, 4));
    svg.Path("M28 20C26 12 30 6 34 10C36 4 44 4 46 10C50 6 54 12 52 20", Style::Fill(bag.Lighter(0.15)));
    Place(svg, 22, 34, 0.75, DrawGem);
    svg.Polygon(Star({60, 30}, 5, 1.4, 4), Style::Fill(palette::kWhite));
}

// ---- help pages (360 x 220) ----

void HelpFrame(Svg& svg) {
    // The frame sits 2 units inside the 360 x 220 canvas because half of the 4 unit border falls
    // outside the rectangle; at 0 that half would be cut off.
    svg.Rect(2, 2, 356, 216, Style::Fill(svg.Vertical(2, 218, palette::kFieldTop, palette::kFieldBottom)),
             18);
    svg.Rect(2, 2, 356, 216, Style::Stroke(palette::kPanelBorder, 4), 18);
}

// The frame must come first because its fill covers nearly the whole canvas. Pages 0 to 6 have a
// case of their own, and any other number shows the star page.
void DrawHelp(Svg& svg, int page) {
    HelpFrame(svg);
    switch (page) {
        case 0: {  // aim: drag, the guide, the launch
            for (int i = 0; i < 4; ++i) {
                Brick(svg, 60 + i * 66.0, 24, 56, (i * 2) % 9);
            }
            // The guide starts at the ball's centre and bends once at (290,90). The ring and ball
            // are drawn after it and cover its first dot.
            Dots(svg, {{180, 190}, {290, 90}, {240, 40}}, 12, 3.2, palette::kWhite);
            svg.Circle({180, 190}, 12, Style::Stroke(palette::kGem, 3));
            DrawBall(svg, 0, {180, 190}, 9);
            Place(svg, 200, 150, 0.6, [](Svg& s) {
                s.PushRotate(-20, {48, 56});
                s.Path(
                    "M40 8C46 8 48 12 48 18L48 50L76 56C84 58 88 62 86 72L80 100L40 100L20 66C16 60 20 54 28 "
                    "58L32 "
                    "62L32 18C32 12 34 8 40 8Z",
                    Style::Fill(Rgb::Hex(0xF4F5FF)).WithStroke(palette::kInk, 3, 0.8));
                s.Pop();
            });
            break;
        }
        case 1: {  // hit points count down
            const char* hp[] = {"3", "2", "1"};
            for (int i = 0; i < 3; ++i) {
                Brick(svg, 50 + i * 96.0, 40, 72, i * 3 % 9);
                GlyphStyle g;
                g.outline = 2.6;
                g.weight = 2.8;
                // The number's centre follows from its brick: 50 + 72/2 = 86 across and 40 + 72/2
                // = 76 down, with the same step of 96. Moving the bricks means moving these values
                // too.
                DrawGlyphs(svg, hp[i], {86 + i * 96.0, 76}, 30, g);
            }
            Dots(svg, {{120, 200}, {230, 118}}, 12, 3, palette::kWhite, 0.7);
            DrawBall(svg, 0, {234, 116}, 9);
            svg.Polygon(Star({246, 108}, 14, 4, 6), Style::Fill(palette::kWhite, 0.7));
            break;
        }
        case 2: {  // items: extra balls, lasers, arrows
            Buff(svg, 40, 60, 80, 0);
            Buff(svg, 140, 60, 80, 4);
            Buff(svg, 240, 60, 80, 21);
            // The trail runs at y 100 through the centres of the three pictures, which are 80 wide
            // and start at y 60. It is drawn last, so the dots stay visible on top of them.
            Dots(svg, {{20, 190}, {80, 100}, {180, 100}, {280, 100}, {340, 40}}, 12, 3, palette::kWhite, 0.6);
            break;
        }
        case 3: {  // brick events
            Brick(svg, 40, 70, 80, 7);
            // Uses the same position and scale as the brick before it, so the arrows and the mark
            // land on that brick; the mark comes last and lies over the arrows.
            Place(svg, 40, 70, 80 / kCell, [](Svg& s) {
                DrawBombArrows(s, false);
                DrawEventMark(s, 1);
            });
            svg.Line({124, 110}, {200, 110}, Style::Stroke(palette::kStar, 14, 0.3));
            svg.Line({124, 110}, {200, 110}, Style::Stroke(palette::kStar, 5));
            Brick(svg, 220, 30, 60, 2);
            Place(svg, 220, 30, 60 / kCell, [](Svg& s) { DrawEventMark(s, 4); });
            Brick(svg, 220, 120, 60, 5);
            Place(svg, 220, 120, 60 / kCell, [](Svg& s) { DrawEventMark(s, 7); });
            Place(svg, 296, 150, 1.8, DrawRocket);
            break;
        }
        case 4: {  // splash: charge the gauge, then every hit splashes
            svg.Rect(30, 170, 300, 24, Style::Fill(palette::kInk, 0.8), 12);
            // The fill is inset by 4 on each side of the 300 x 24 track, which leaves a dark rim
            // around it.
            svg.Rect(34, 174, 292, 16,
                     Style::Fill(svg.Linear({34, 0}, {326, 0},
                                            {{0, palette::kSplash.Darker(0.3)}, {1, palette::kSplash}})),
                     8);
            for (int i = 1; i < 5; ++i) {
                // The ticks divide the 292 unit fill into five equal parts of 58.4, so four of
                // them are enough.
                svg.Line({34 + 58.4 * i, 174}, {34 + 58.4 * i, 190}, Style::Stroke(palette::kInk, 2, 0.6));
            }
            for (int i = 0; i < 3; ++i) {
                Brick(svg, 90 + i * 62.0, 40, 58, (i + 4) % 9);
                Place(svg, 90 + i * 62.0, 40, 58 / kCell,
                      [](Svg& s) { s.Rect(3, 3, 57, 57, Style::Stroke(palette::kSplash, 3, 0.8), 9); });
            }
            Place(svg, 156, 104, 48 / kCell, [](Svg& s) { DrawBuff(s, 24); });
            break;
        }
        case 5: {  // brick kinds
            for (int shape = 1; shape <= 5; ++shape) {
                // Shape numbers start at 1, so the column uses shape - 1. The 66 unit step puts
                // the columns at 20, 86, 152, 218 and 284, and the second row reuses the middle
                // three.
                Brick(svg, 20 + (shape - 1) * 66.0, 36, 56, (shape * 2) % 9, shape);
            }
            Place(svg, 86, 124, 56 / kCell, DrawUnbreakable);
            Place(svg, 152, 124, 56 / kCell, DrawDynamite);
            Brick(svg, 218, 124, 56, 0);
            Place(svg, 218, 124, 56 / kCell, [](Svg& s) { DrawEventMark(s, 11); });
            break;
        }
        case 6: {  // gates
            Buff(svg, 50, 80, 84, 14);
            Buff(svg, 226, 50, 84, 15);
            // This trail ends at (92,122), the centre of the first gate, and the next one starts
            // at (268,92), the centre of the second. The curve between them ties the two together.
            Dots(svg, {{20, 200}, {92, 122}}, 12, 3, palette::kWhite, 0.7);
            Dots(svg, {{268, 92}, {330, 30}}, 12, 3, palette::kWhite, 0.7);
            svg.Path("M120 110C170 140 200 120 226 96", Style::Stroke(palette::kGates[0], 2.5, 0.6));
            break;
        }
        default: {  // stars from the score
            DrawStar(svg, {110, 100}, 40, true);
            DrawStar(svg, {180, 84}, 48, true);
            DrawStar(svg, {250, 100}, 40, false);
            svg.Rect(60, 168, 240, 18, Style::Fill(palette::kInk, 0.8), 9);
            // The bar is inset by 3 in its track, which leaves 234 units of room; 160 of them are
            // filled, about two thirds, to agree with two full stars out of three.
            svg.Rect(63, 171, 160, 12,
                     Style::Fill(
                         svg.Linear({63, 0}, {223, 0}, {{0, palette::kButtonBottom}, {1, palette::kStar}})),
                     6);
            break;
        }
    }
}

// ---- promotion icons (120 x 120): other games of our own, invented here ----

void DrawInhouse(Svg& svg, int index) {
    const Rgb backs[] = {Rgb::Hex(0x2B4FCF), Rgb::Hex(0x3A1E6E), Rgb::Hex(0x136E63)};
    // The modulo keeps the lookup inside the three colours for any index from 0 up, while the
    // scene below treats everything beyond 1 as the bubbles.
    const Rgb back = backs[index % 3];
    svg.Rect(2, 2, 116, 116, Style::Fill(svg.Vertical(2, 118, back.Lighter(0.25), back.Darker(0.35))), 26);
    svg.Rect(2, 2, 116, 116, Style::Stroke(palette::kWhite, 2, 0.25), 26);
    if (index == 0) {  // stacking blocks
        const int colours[] = {7, 4, 8, 1, 0, 5};
        for (int i = 0; i < 6; ++i) {
            // i % 3 is the column, and the second row moves half a step of 14 to sit across the
            // joints: x is 18, 46, 74 below and 32, 60, 88 above.
            const double x = 18 + (i % 3) * 28.0 + (i >= 3 ? 14 : 0);
            const double y = i < 3 ? 72.0 : 44.0;
            Brick(svg, x, y, 27, colours[i]);
        }
        Brick(svg, 46, 16, 27, 6);
    } else if (index == 1) {  // space flight
        // The generator is created inside the call with a fixed argument, so nothing carries over
        // from other pictures. The positions stay between 10 and 110, clear of the tile's border.
        Scatter sc(7);
        for (int i = 0; i < 18; ++i) {
            svg.Circle({sc.Range(10, 110), sc.Range(10, 110)}, sc.Range(0.6, 1.8),
                       Style::Fill(palette::kWhite, 0.8));
        }
        svg.Circle({86, 30}, 14,
                   Style::Fill(svg.Radial({82, 26}, 16, {{0, Rgb::Hex(0xFFE0A0)}, {1, Rgb::Hex(0xE8403C)}})));
        Place(svg, 26, 34, 2.6, [](Svg& s) {
            s.PushRotate(30, {12, 12});
            DrawRocket(s);
            s.Pop();
        });
    } else {  // bubbles
        const Rgb colours[] = {Rgb::Hex(0xFF78B8), Rgb::Hex(0xFFD84A), Rgb::Hex(0x4F8DFF), Rgb::Hex(0x7CFF9B),
                               Rgb::Hex(0xA97BFF)};
        const Pt at[] = {{38, 40}, {74, 36}, {28, 76}, {62, 72}, {92, 74}};
        const double r[] = {20, 16, 16, 20, 12};
        for (int i = 0; i < 5; ++i) {
            // The gradient's centre is shifted up and left by 0.3 r, which makes the light seem to
            // come from there. For r = 20 its radius is 26 while the far rim lies about 28.5 away,
            // so that rim gets the full dark colour.
            svg.Circle(at[i], r[i],
                       Style::Fill(svg.Radial(at[i] - Pt{r[i] * 0.3, r[i] * 0.3}, r[i] * 1.3,
                                              {{0, colours[i].Lighter(0.6)}, {1, colours[i].Darker(0.2)}})));
            svg.Circle(at[i] - Pt{r[i] * 0.35, r[i] * 0.35}, r[i] * 0.22, Style::Fill(palette::kWhite, 0.75));
        }
    }
}

// ---- flags (48 x 32), drawn simply ----

struct FlagDef {
    const char* code;
    void (*draw)(Svg&);
};

// Stripes share the height of 32 in proportion to their weights, or equally when none are given.
// If weights are passed there must be one for each colour, since both are read with the same
// index. Weights 1, 2, 1 give heights 8, 16 and 8.
void HStripes(Svg& svg, const std::vector<Rgb>& colours, const std::vector<double>& weights = {}) {
    double total = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        total += weights.empty() ? 1.0 : weights[i];
    }
    double y = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const double h = 32.0 * (weights.empty() ? 1.0 : weights[i]) / total;
        // The extra 0.05 lets a stripe reach slightly under the next one, so no thin line shows at
        // the joint; y still advances by the exact height.
        svg.Rect(0, y, 48, h + 0.05, Style::Fill(colours[i]));
        y += h;
    }
}

void VStripes(Svg& svg, const std::vector<Rgb>& colours) {
    const double w = 48.0 / static_cast<double>(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        svg.Rect(w * static_cast<double>(i), 0, w + 0.05, 32, Style::Fill(colours[i]));
    }
}

void Stripes13(Svg& svg, Rgb red, int count) {
    svg.Rect(0, 0, 48, 32, Style::Fill(palette::kWhite));
    const double h = 32.0 / count;
    // Only even stripes are painted, over a white ground. The number of stripes is the parameter:
    // 13 gives seven coloured ones with colour at both edges, 14 gives seven with a white one at
    // the bottom.
    for (int i = 0; i < count; i += 2) {
        svg.Rect(0, h * i, 48, h, Style::Fill(red));
    }
}

constexpr Rgb kWhiteFlag = Rgb::Hex(0xFFFFFF);

void FlagKR(Svg& s) {
    s.Rect(0, 0, 48, 32, Style::Fill(kWhiteFlag));
    const Pt c{24, 16};
    // From 180 to 360 degrees is the upper half, since angles run clockwise on screen, and 0 to
    // 180 is the lower. The two discs of half the radius then push each colour into the other
    // half, which forms the S-shaped border.
    s.Path(Sector(c, 8, 180, 360), Style::Fill(Rgb::Hex(0xCD2E3A)));
    s.Path(Sector(c, 8, 0, 180), Style::Fill(Rgb::Hex(0x0047A0)));
    s.Circle({20, 16}, 4, Style::Fill(Rgb::Hex(0xCD2E3A)));
    s.Circle({28, 16}, 4, Style::Fill(Rgb::Hex(0x0047A0)));
    const Style bar = Style::Fill(Rgb::Hex(0x111111));
    for (const auto& [at, angle] : {std::pair{Pt{9, 7}, -56.0}, std::pair{Pt{39, 7}, 56.0},
                                    std::pair{Pt{9, 25}, 56.0}, std::pair{Pt{39, 25}, -56.0}}) {
        // Each group of three bars is turned about its own corner point and popped before the
        // next, so the angles do not add up.
        s.PushRotate(angle, at);
        for (int i = -1; i <= 1; ++i) {
            s.Rect(at.x - 1 + i * 2.2, at.y - 4.5, 1.4, 9, bar);
        }
        s.Pop();
    }
}
void FlagUS(Svg& s) {
    Stripes13(s, Rgb::Hex(0xB22234), 13);
    // The blue field is 17.2 high, about seven of the thirteen stripes (7 * 32 / 13 = 17.23), so
    // its lower edge meets a stripe's edge.
    s.Rect(0, 0, 20, 17.2, Style::Fill(Rgb::Hex(0x3C3B6E)));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Odd rows move by 1.9, half of the 3.8 column step, which staggers the dots.
            s.Circle({2.5 + c * 3.8 + (r % 2) * 1.9, 2.6 + r * 4.0}, 0.9, Style::Fill(kWhiteFlag));
        }
    }
}
void FlagGB(Svg& s) {
    s.Rect(0, 0, 48, 32, Style::Fill(Rgb::Hex(0x012169)));
    const Style white = Style::Stroke(kWhiteFlag, 6.4);
    const Style red = Style::Stroke(Rgb::Hex(0xC8102E), 2.2);
    // Painting order matters: the white diagonals, the narrower red ones on them, then the white
    // upright cross over both. The red cross comes last and leaves 2 units of white on each side.
    s.Line({0, 0}, {48, 32}, white);
    s.Line({48, 0}, {0, 32}, white);
    s.Line({0, 0}, {48, 32}, red);
    s.Line({48, 0}, {0, 32}, red);
    s.Rect(19, 0, 10, 32, Style::Fill(kWhiteFlag));
    s.Rect(0, 11, 48, 10, Style::Fill(kWhiteFlag));
    s.Rect(21, 0, 6, 32, Style::Fill(Rgb::Hex(0xC8102E)));
    s.Rect(0, 13, 48, 6, Style::Fill(Rgb::Hex(0xC8102E)));
}
void FlagJP(Svg& s) {
    s.Rect(0, 0, 48, 32, Style::Fill(kWhiteFlag));
    s.Circle({24, 16}, 9.6, Style::Fill(Rgb::Hex(0xBC002D)));
}
void FlagFR(Svg& s) {
    VStripes(s, {Rgb::Hex(0x0055A4), kWhiteFlag, Rgb::Hex(0xEF4135)});
}
void FlagRU(Svg& s) {
    HStripes(s, {kWhiteFlag, Rgb::Hex(0x0039A6), Rgb::Hex(0xD52B1E)});
}
void FlagBR(Svg& s) {
    s.Rect(0, 0, 48, 32, Style::Fill(Rgb::Hex(0x009C3B)));
    s.Polygon({{24, 3.5}, {44, 16}, {24, 28.5}, {4, 16}}, Style::Fill(Rgb::Hex(0xFFDF00)));
    s.Circle({24, 16}, 7.5, Style::Fill(Rgb::Hex(0x002776)));
    s.Path("M16.8 14.5C21 13.5 27 14 31.2 17.5", Style::Stroke(kWhiteFlag, 1.4));
}
void FlagDE(Svg& s) {
    HStripes(s, {Rgb::Hex(0x000000), Rgb::Hex(0xDD0000), Rgb::Hex(0xFFCE00)});
}
void FlagES(Svg& s) {
    HStripes(s, {Rgb::Hex(0xAA151B), Rgb::Hex(0xF1BF00), Rgb::Hex(0xAA151B)}, {1, 2, 1});
    s.Rect(11, 12, 5, 8, Style::Fill(Rgb::Hex(0xAA151B), 0.8), 1);
}
void FlagTH(Svg& s) {
    HStripes(s, {Rgb::Hex(0xA51931), kWhiteFlag, Rgb::Hex(0x2D2A4A), kWhiteFlag, Rgb::Hex(0xA51931)},
             {1, 1, 2, 1, 1});
}
void FlagIT(Svg& s) {
    VStripes(s, {Rgb::Hex(0x009246), kWhiteFlag, Rgb::Hex(0xCE2B37)});
}
void FlagID(Svg& s) {
    HStripes(s, {Rgb::Hex(0xCE1126), kWhiteFlag});
}
void FlagCN(Svg& s) {
    s.Rect(0, 0, 48, 32, Style::Fill(Rgb::Hex(0xDE2910)));
    const Style yellow = Style::Fill(Rgb::Hex(0xFFDE00));
    s.Polygon(Star({8, 8}, 4.8, 1.9, 5), yellow);
    for (const Pt p : {Pt{16, 3.2}, Pt{19, 6.5}, Pt{19, 11}, Pt{16, 14}}) {
        s.Polygon(Star(p, 1.6, 0.65, 5), yellow);
    }
}
void FlagTW(Svg& s) {
    s.Rect(0, 0, 48, 32, Style::Fill(Rgb::Hex(0xFE0000)));
    s.Rect(0, 0, 24, 16, Style::Fill(Rgb::Hex(0x000095)));
    // The star's inner radius of 3.6 leaves room for the blue disc of 3.2, and the white disc of
    // 2.6 on it turns the blue into a ring 0.6 wide.
    s.Polygon(Star({12, 8}, 6, 3.6, 12), Style::Fill(kWhiteFlag));
    s.Circle({12, 8}, 3.2, Style::Fill(Rgb::Hex(0x000095)));
    s.Circle({12, 8}, 2.6, Style::Fill(kWhiteFlag));
}
void FlagSA(Svg& s) {
    s.Rect(0, 0, 48, 32, Style::Fill(Rgb::Hex(0x006C35)));
    s.Path("M12 13C14 10 16 15 18 12C20 9 22 15 24 12C26 9 28 15 30 12C32 9 34 14 36 12",
           Style::Stroke(kWhiteFlag, 1.6));
    s.Line({13, 20}, {35, 20}, Style::Stroke(kWhiteFlag, 1.4));
    s.Line({35, 20}, {37, 18.5}, Style::Stroke(kWhiteFlag, 1.2));
}
void FlagMY(Svg& s) {
    Stripes13(s, Rgb::Hex(0xCC0001), 14);
    // The field covers eight of the fourteen stripes: 8 * 32 / 14 is about 18.3.
    s.Rect(0, 0, 24, 18.3, Style::Fill(Rgb::Hex(0x010066)));
    const Style yellow = Style::Fill(Rgb::Hex(0xFFCC00));
    s.Circle({9, 9.2}, 6, yellow);
    // A disc in the field's own colour, shifted right, cuts the yellow one down to a crescent 3
    // wide at its left. It reaches x 16, past the yellow edge at 15, so the crescent opens to the
    // right. Its colour has to stay equal to the field's.
    s.Circle({11, 9.2}, 5, Style::Fill(Rgb::Hex(0x010066)));
    s.Polygon(Star({17.5, 9.2}, 4, 1.8, 14), yellow);
}
void FlagTR(Svg& s) {
    s.Rect(0, 0, 48, 32, Style::Fill(Rgb::Hex(0xE30A17)));
    s.Circle({18, 16}, 8, Style::Fill(kWhiteFlag));
    s.Circle({20, 16}, 6.4, Style::Fill(Rgb::Hex(0xE30A17)));
    // Star puts its first point straight up. Turning it back by 18 degrees moves another of the
    // five points to face left, towards the crescent.
    s.PushRotate(-18, {28.5, 16});
    s.Polygon(Star({28.5, 16}, 4, 1.6, 5), Style::Fill(kWhiteFlag));
    s.Pop();
}

// Returns a pointer to the drawing function for an exact, case-sensitive match of the code, or
// null for a code that is not in the table. Callers must test the result before calling it.
void (*FlagDrawer(std::string_view code))(Svg&) {
    static const FlagDef flags[] = {
        {"US", FlagUS}, {"GB", FlagGB}, {"KR", FlagKR}, {"JP", FlagJP}, {"FR", FlagFR}, {"RU", FlagRU},
        {"BR", FlagBR}, {"DE", FlagDE}, {"ES", FlagES}, {"TH", FlagTH}, {"IT", FlagIT}, {"ID", FlagID},
        {"CN", FlagCN}, {"TW", FlagTW}, {"SA", FlagSA}, {"MY", FlagMY}, {"TR", FlagTR},
    };
    for (const FlagDef& f : flags) {
        if (code == f.code) {
            return f.draw;
        }
    }
    return nullptr;
}

}  // namespace

void DrawGem(Svg& svg) {
    const Rgb c = palette::kGem;
    // The facets below together tile this outline: three across the top between y 7 and 18, and
    // three that meet at the lower tip (24,43). Moving a corner here means moving it in the facets
    // too.
    const std::vector<Pt> outline = {{14, 7}, {34, 7}, {45, 18}, {24, 43}, {3, 18}};
    // The dark edge goes down before the facets, which then cover its inner half, so only about
    // 1.5 units show outside. The thin white line is added after them for that reason.
    svg.Polygon(outline, Style::Stroke(palette::kInk, 3, 0.5));
    svg.Polygon({{14, 7}, {34, 7}, {38, 18}, {10, 18}}, Style::Fill(c.Lighter(0.55)));
    svg.Polygon({{3, 18}, {14, 7}, {10, 18}}, Style::Fill(c.Lighter(0.3)));
    svg.Polygon({{45, 18}, {34, 7}, {38, 18}}, Style::Fill(c.Darker(0.05)));
    svg.Polygon({{3, 18}, {17, 18}, {24, 43}}, Style::Fill(c.Darker(0.1)));
    svg.Polygon({{17, 18}, {31, 18}, {24, 43}}, Style::Fill(c.Lighter(0.1)));
    svg.Polygon({{31, 18}, {45, 18}, {24, 43}}, Style::Fill(c.Darker(0.38)));
    svg.Polygon(outline, Style::Stroke(palette::kWhite, 1, 0.45));
    svg.Polygon(Star({16, 11}, 4.5, 1.1, 4), Style::Fill(palette::kWhite, 0.95));
}

void DrawStar(Svg& svg, Pt c, double r, bool full) {
    // All sizes are fractions of r, so the star looks the same at any scale. A five-pointed star
    // reaches r upwards but only about 0.81 r downwards; the small shift down makes it look
    // centred. Both states use this same outline.
    const std::string star = RoundedPath(Star(c + Pt{0, r * 0.06}, r, r * 0.48, 5), r * 0.08);
    if (full) {
        svg.Path(star,
                 Style::Fill(svg.Vertical(c.y - r, c.y + r, palette::kStar.Lighter(0.35), Rgb::Hex(0xF2A400)))
                     .WithStroke(Rgb::Hex(0x8A5200), r * 0.07, 0.8));
        svg.Path(RoundedPath(Star(c + Pt{0, r * 0.02}, r * 0.62, r * 0.3, 5), r * 0.05),
                 Style::Fill(palette::kWhite, 0.22));
    } else {
        svg.Path(star,
                 Style::Fill(palette::kInk, 0.6).WithStroke(palette::kPanelBorder.Lighter(0.2), r * 0.08));
    }
}

// Registers each picture as a name and a function that draws it; nothing is drawn until that
// function is called. The size passed to One has to match the canvas for which the draw function's
// coordinates were chosen.
void AddIcons(Pictures& out) {
    out.push_back({"item/item_icon_01", [] { return One(96, 96, DrawAddBallItem); }});
    out.push_back({"item/item_icon_02", [] { return One(96, 96, DrawRemoveLineItem); }});
    out.push_back({"item/starItem_icon_01", [] { return One(96, 96, DrawLaserStartItem); }});
    out.push_back({"item/starItem_icon_02", [] { return One(96, 96, DrawRocketStartItem); }});
    out.push_back({"item/starItem_icon_03", [] { return One(96, 96, DrawSplashStartItem); }});
    out.push_back({"gems/gem0", [] { return One(48, 48, DrawGem); }});
    out.push_back({"gems/gem1", [] { return One(64, 64, [](Svg& s) { DrawGemPile(s, 3); }); }});
    out.push_back({"gems/gem2", [] { return One(96, 96, [](Svg& s) { DrawGemPile(s, 6); }); }});
    out.push_back({"gems/gem3", [] { return One(80, 80, DrawGemBag); }});
    for (int page = 0; page < 8; ++page) {
        out.push_back({engine::Format("help/{0:D2}", page),
                       [=] { return One(360, 220, [=](Svg& s) { DrawHelp(s, page); }); }});
    }
    for (int i = 0; i < 3; ++i) {
        // Names count from 1 while DrawInhouse counts from 0.
        out.push_back({engine::Format("inhouse/inhouse_{0:D2}", i + 1),
                       [=] { return One(120, 120, [=](Svg& s) { DrawInhouse(s, i); }); }});
    }
    for (const char* code : ArtPaths::kFlagCodes) {
        out.push_back({std::string("flag/") + code, [code] {
                           return One(48, 32, [code](Svg& s) {
                               // A code listed in kFlagCodes without an entry in FlagDrawer's
                               // table still gets a picture, a plain rectangle. To add a flag,
                               // extend both lists.
                               if (auto draw = FlagDrawer(code)) {
                                   draw(s);
                               } else {
                                   s.Rect(0, 0, 48, 32, Style::Fill(palette::kSteel));
                               }
                               // Drawn last, over any flag. The half-unit inset keeps the 1 unit
                               // border wholly inside the canvas and gives pale flags a visible
                               // edge.
                               s.Rect(0.5, 0.5, 47, 31, Style::Stroke(palette::kInk, 1, 0.35));
                           });
                       }});
    }
}

}  // namespace art
