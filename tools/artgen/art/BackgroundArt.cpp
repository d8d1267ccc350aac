// Backgrounds behind the field (750 x 1625, the reference canvas at 13 : 6) and their list icons.
// They stay dark and calm so the bricks, balls and the aim guide always read on top.
#include "tools/artgen/art/ArtParts.h"

#include "engine/core/Format.h"

#include <cmath>

namespace art {
namespace {

constexpr double kW = 750;
constexpr double kH = 1625;

// Covers the whole canvas, so it has to come first in a scene: later shapes paint over earlier
// ones.
void Base(Svg& svg, Rgb top, Rgb bottom) {
    svg.Rect(0, 0, kW, kH, Style::Fill(svg.Vertical(0, kH, top, bottom)));
}

// The seed fixes the picture. Each star takes four numbers in turn (x, y, radius, opacity), so an
// added or removed draw shifts the stars after it.
void Stars(Svg& svg, unsigned seed, int count, double maxY, double opacity) {
    Scatter sc(seed);
    for (int i = 0; i < count; ++i) {
        // Braces evaluate their items from left to right, so x is drawn before y with any
        // compiler; plain function arguments would not promise that order.
        const Pt p{sc.Range(0, kW), sc.Range(0, maxY)};
        const double r = sc.Range(0.8, 2.6);
        svg.Circle(p, r, Style::Fill(palette::kWhite, opacity * sc.Range(0.35, 1.0)));
        // Radii run from 0.8 to 2.6, so with even draws about one star in six is large enough to
        // get a soft halo of four times its radius.
        if (r > 2.3) {
            svg.Circle(p, r * 4,
                       Style::Fill(svg.Radial(
                           p, r * 4, {{0, palette::kWhite, 0.25 * opacity}, {1, palette::kWhite, 0}})));
        }
    }
}

// The gradient reaches zero opacity exactly at the circle's edge, so the glow shows no rim.
void Glow(Svg& svg, Pt at, double r, Rgb colour, double opacity) {
    svg.Circle(at, r, Style::Fill(svg.Radial(at, r, {{0, colour, opacity}, {1, colour, 0}})));
}

void Aurora(Svg& svg) {
    Base(svg, Rgb::Hex(0x0B1426), Rgb::Hex(0x1A2040));
    Stars(svg, 21, 70, 900, 0.7);
    const Rgb greens[] = {Rgb::Hex(0x3FD07A), Rgb::Hex(0x48E0C8), Rgb::Hex(0xA97BFF)};
    for (int i = 0; i < 3; ++i) {
        const double y = 260 + i * 90.0;
        // One closed ribbon: the top edge runs left to right in two cubic curves, then the bottom
        // edge runs back, about 170 lower. It starts at x = -20 and turns at x = 770, so its cut
        // ends lie outside the 750 wide canvas.
        const std::string d = "M-20 " + Num(y) + "C150 " + Num(y - 120) + " 300 " + Num(y + 140) + " 420 " +
                              Num(y) + "C540 " + Num(y - 130) + " 650 " + Num(y + 60) + " 770 " +
                              Num(y - 40) + "L770 " + Num(y + 170) + "C650 " + Num(y + 230) + " 540 " +
                              Num(y + 40) + " 420 " + Num(y + 170) + "C300 " + Num(y + 300) + " 150 " +
                              Num(y + 40) + " -20 " + Num(y + 170) + "Z";
        // The ribbon fades out above and below: for the first one, with y = 260, the opacity rises
        // from 0 at 160 to 0.22 at 340 and returns to 0 at 520.
        svg.Path(d, Style::Fill(svg.Linear({0, y - 100}, {0, y + 260},
                                           {{0, greens[i], 0}, {0.5, greens[i], 0.22}, {1, greens[i], 0}})));
    }
}

void City(Svg& svg) {
    Base(svg, Rgb::Hex(0x121530), Rgb::Hex(0x241F48));
    Stars(svg, 31, 50, 800, 0.5);
    Glow(svg, {560, 260}, 180, Rgb::Hex(0xFFE9B0), 0.16);
    svg.Circle({560, 260}, 54, Style::Fill(Rgb::Hex(0xF3E6C4), 0.85));
    Scatter sc(33);
    // The far row is drawn first, lighter and taller; the near row then covers its lower part.
    // Both take numbers from one Scatter, so a change in the far row also changes the near one.
    for (int layer = 0; layer < 2; ++layer) {
        const Rgb shade = layer == 0 ? Rgb::Hex(0x262B58) : Rgb::Hex(0x1A1E42);
        double x = -10;
        while (x < kW) {
            const double w = sc.Range(60, 120);
            const double h = sc.Range(layer == 0 ? 260 : 160, layer == 0 ? 520 : 360);
            const double top = kH - h;
            // The wall is 6 narrower than its plot, which leaves a gap to the next building. The
            // row starts at x = -10 and its last building runs past the right edge, so neither
            // side of the canvas stays empty.
            svg.Rect(x, top, w - 6, h, Style::Fill(shade));
            for (double wy = top + 20; wy < kH - 20; wy += 34) {
                // The limit keeps a 9 wide window inside the wall. For w = 60 the columns start at
                // x + 10 and x + 32, and the next, at x + 54, is refused.
                for (double wx = x + 10; wx < x + w - 22; wx += 22) {
                    // A number is taken for each window slot, lit or not, so changing the share of
                    // lit windows does not move the buildings.
                    if (sc.Next() < 0.22) {
                        svg.Rect(wx, wy, 9, 14, Style::Fill(Rgb::Hex(0xFFD27A), layer == 0 ? 0.35 : 0.5));
                    }
                }
            }
            x += w;
        }
    }
}

void SynthGrid(Svg& svg) {
    Base(svg, Rgb::Hex(0x140F2E), Rgb::Hex(0x2A1446));
    Stars(svg, 41, 40, 900, 0.5);
    const double horizon = 1180;
    const Pt sun{375, horizon};
    svg.Path(Sector(sun, 170, 180, 360),
             Style::Fill(svg.Vertical(horizon - 170, horizon, Rgb::Hex(0xFFD84A), Rgb::Hex(0xFF5FA8)), 0.32));
    // Bars in the sky's top colour cut the sun into stripes that thicken downwards, from 5 to 9.
    // The last spans 1172 to 1181, one unit below the horizon, and the ground drawn next covers
    // that overlap.
    for (int i = 0; i < 5; ++i) {
        svg.Rect(190, horizon - 60 + i * 13.0, 370, 5 + i, Style::Fill(Rgb::Hex(0x140F2E), 0.85));
    }
    svg.Rect(0, horizon, kW, kH - horizon,
             Style::Fill(svg.Vertical(horizon, kH, Rgb::Hex(0x1F1040), Rgb::Hex(0x0E0820))));
    const Style line = Style::Stroke(Rgb::Hex(0xFF5FA8), 2.0, 0.35);
    // The lines are 30 apart at the horizon and 160 apart at the bottom, which gives the
    // perspective. The outer ones leave the canvas at the sides.
    for (int i = -8; i <= 8; ++i) {
        svg.Line({375 + i * 30.0, horizon}, {375 + i * 160.0, kH}, line);
    }
    for (int i = 0; i < 9; ++i) {
        // The power crowds the rows towards the horizon: t is 0 for the first and 1 for the last,
        // but about 0.29 for the middle one, so that lies near y = 1308 and not at 1402.
        const double t = std::pow(i / 8.0, 1.8);
        svg.Line({0, horizon + t * (kH - horizon)}, {kW, horizon + t * (kH - horizon)}, line);
    }
}

void Ocean(Svg& svg) {
    Base(svg, Rgb::Hex(0x0E1530), Rgb::Hex(0x0B2038));
    Stars(svg, 51, 60, 700, 0.6);
    Glow(svg, {230, 330}, 220, Rgb::Hex(0xCFE2FF), 0.14);
    svg.Circle({230, 330}, 62, Style::Fill(Rgb::Hex(0xE4ECFF), 0.9));
    // A disc in the sky's top colour, shifted right and up, bites into the moon and leaves a
    // crescent. It must follow the moon and keep the colour given to Base.
    svg.Circle({252, 318}, 54, Style::Fill(Rgb::Hex(0x0E1530)));
    const double sea = 980;
    svg.Rect(0, sea, kW, kH - sea,
             Style::Fill(svg.Vertical(sea, kH, Rgb::Hex(0x13294A), Rgb::Hex(0x08152A))));
    Scatter sc(53);
    for (int i = 0; i < 26; ++i) {
        const double y = sea + 20 + i * 24.0;
        const double x = sc.Range(-100, kW);
        const double w = sc.Range(80, 260);
        svg.Line({x, y}, {x + w, y}, Style::Stroke(Rgb::Hex(0x6F9BE0), 2.2, 0.18));
    }
    // The moon's reflection: dashes centred on its x of 230, narrowing from a half width of 60 to
    // 27 as they come nearer.
    for (int i = 0; i < 12; ++i) {
        const double y = sea + 12 + i * 30.0;
        const double w = 60 - i * 3.0;
        svg.Line({230 - w, y}, {230 + w, y}, Style::Stroke(Rgb::Hex(0xE4ECFF), 3, 0.25));
    }
}

void Mountains(Svg& svg) {
    Base(svg, Rgb::Hex(0x101733), Rgb::Hex(0x2A2552));
    Stars(svg, 61, 90, 900, 0.65);
    const Rgb layers[] = {Rgb::Hex(0x2A2F66), Rgb::Hex(0x20244F), Rgb::Hex(0x171A3A)};
    Scatter sc(63);
    // Ranges go from far to near: each starts 170 lower, is darker and has narrower peaks, and
    // hides the foot of the one before.
    for (int l = 0; l < 3; ++l) {
        const double base = 1050 + l * 170.0;
        std::string d = "M0 " + Num(kH) + "L0 " + Num(base);
        const double step = 260 - l * 40.0;
        // The random start, up to 120 left of the canvas, keeps the peaks of the three ranges from
        // lining up. The loop goes on past kW, so the closing edge at kW + 100 is out of sight.
        for (double x = -sc.Range(0, 120); x <= kW + 100; x += step) {
            const double peak = base - sc.Range(90, 230);
            // Two quadratic curves make one mountain: up to the peak at half the step, then down
            // to a valley up to 50 above the base line.
            d += "Q" + Num(x + step * 0.3) + " " + Num(peak + 30) + " " + Num(x + step * 0.5) + " " +
                 Num(peak) + "Q" + Num(x + step * 0.7) + " " + Num(peak + 40) + " " + Num(x + step) + " " +
                 Num(base - sc.Range(0, 50));
        }
        d += "L" + Num(kW + 100) + " " + Num(kH) + "Z";
        svg.Path(d, Style::Fill(layers[l]));
    }
}

void Bokeh(Svg& svg) {
    Base(svg, Rgb::Hex(0x14162B), Rgb::Hex(0x221C44));
    const Rgb colours[] = {Rgb::Hex(0x4F8DFF), Rgb::Hex(0xFF78B8), Rgb::Hex(0x48E0C8), Rgb::Hex(0xA97BFF),
                           Rgb::Hex(0xFFD84A)};
    Scatter sc(71);
    for (int i = 0; i < 28; ++i) {
        const Pt p{sc.Range(0, kW), sc.Range(0, kH)};
        const double r = sc.Range(30, 110);
        const Rgb c = colours[i % 5];
        // The disc stays almost even out to 0.8 of its radius and then fades, which looks like an
        // unfocused light and not like a glow.
        svg.Circle(p, r, Style::Fill(svg.Radial(p, r, {{0, c, 0.11}, {0.8, c, 0.08}, {1, c, 0}})));
        svg.Circle(p, r * 0.86, Style::Stroke(c, 2, 0.08));
    }
}

void Crystal(Svg& svg) {
    Base(svg, Rgb::Hex(0x121633), Rgb::Hex(0x1D2142));
    Scatter sc(81);
    const double cell = 150;
    for (int row = 0; row < 12; ++row) {
        for (int col = -1; col < 6; ++col) {
            // Odd rows shift by half a cell, 75, so that their top corners meet the lower corners
            // of the row above. Column -1 fills the left side.
            const double x = col * cell + (row % 2) * cell / 2;
            const double y = row * cell * 0.9;
            const Rgb c = sc.Next() < 0.5 ? Rgb::Hex(0x4A52A0) : Rgb::Hex(0x6A5AE0);
            svg.Polygon({{x, y}, {x + cell, y}, {x + cell / 2, y + cell * 0.9}},
                        Style::Fill(c, sc.Range(0.03, 0.12)));
            // This triangle points up and shares a slanted edge with the one above, so the pair
            // tiles the row without gaps. Both have the same colour but different opacity.
            svg.Polygon({{x + cell / 2, y + cell * 0.9}, {x + cell, y}, {x + cell * 1.5, y + cell * 0.9}},
                        Style::Fill(c, sc.Range(0.02, 0.09)));
        }
    }
    Glow(svg, {375, 700}, 500, Rgb::Hex(0x48E0C8), 0.08);
}

void Nebula(Svg& svg) {
    Base(svg, Rgb::Hex(0x0C0E22), Rgb::Hex(0x1A1238));
    Glow(svg, {200, 420}, 380, Rgb::Hex(0xA97BFF), 0.22);
    Glow(svg, {560, 820}, 420, Rgb::Hex(0x4F8DFF), 0.18);
    Glow(svg, {300, 1250}, 360, Rgb::Hex(0xFF78B8), 0.14);
    Glow(svg, {620, 300}, 200, Rgb::Hex(0x48E0C8), 0.12);
    // Drawn after the glows so that the clouds do not veil the stars.
    Stars(svg, 91, 160, kH, 0.75);
}

void Starfield(Svg& svg) {
    DrawFieldGradient(svg, kW, kH);
    Glow(svg, {375, 600}, 520, Rgb::Hex(0x4A52A0), 0.16);
    Stars(svg, 11, 140, kH, 0.8);
}

void Framed(Svg& svg, int index) {
    // The icon is the background at a fifth, inside a rounded frame; the frame's band covers the
    // picture's square corners, since the rasteriser has no clipping.
    svg.PushTranslate(6, 6, (150.0 - 12.0) / kW);
    DrawBackground(svg, index);
    svg.Pop();
    const double w = 150;
    // The scale is 138 / 750 = 0.184, so the picture is 299 high and the framed icon 311, the
    // height AddBackgrounds gives its canvas.
    const double h = 6 + kH * (150.0 - 12.0) / kW + 6;
    // Two outlines in one path: under the even-odd rule the inner one becomes a hole, which leaves
    // a band 6 wide around the picture.
    svg.Path(RoundedPath({{0, 0}, {w, 0}, {w, h}, {0, h}}, 16) +
                 RoundedPath({{6, 6}, {w - 6, 6}, {w - 6, h - 6}, {6, h - 6}}, 11),
             Style::Fill(palette::kPanelBorder).EvenOdd());
    svg.Path(RoundedPath({{1, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}}, 15),
             Style::Stroke(palette::kWallEdge, 1.5));
}

}  // namespace

void DrawFieldGradient(Svg& svg, double w, double h) {
    svg.Rect(0, 0, w, h, Style::Fill(svg.Vertical(0, h, palette::kFieldTop, palette::kFieldBottom)));
}

void DrawBackground(Svg& svg, int index) {
    switch (index) {
        case 1:
            Starfield(svg);
            break;
        case 2:
            Aurora(svg);
            break;
        case 3:
            City(svg);
            break;
        case 4:
            SynthGrid(svg);
            break;
        case 5:
            Ocean(svg);
            break;
        case 6:
            Mountains(svg);
            break;
        case 7:
            Bokeh(svg);
            break;
        case 8:
            Crystal(svg);
            break;
        case 9:
            Nebula(svg);
            break;
        default:
            // Index 0 ends here as well: it is the plain gradient, and so is an index outside the
            // list.
            DrawFieldGradient(svg, kW, kH);
            break;
    }
}

void AddBackgrounds(Pictures& out) {
    for (int i = 0; i < kBackgrounds; ++i) {
        // The function runs long after this loop, so it captures the index by value; a reference
        // would dangle.
        out.push_back({engine::Format("bg/bg{0:D2}", i), [=] {
                           Svg svg(kW, kH);
                           DrawBackground(svg, i);
                           return svg.Text();
                       }});
        out.push_back({engine::Format("icon_bg/icon_{0:D2}", i), [=] {
                           Svg svg(150, std::round(12 + kH * (150.0 - 12.0) / kW));
                           Framed(svg, i);
                           return svg.Text();
                       }});
    }
}

}  // namespace art
