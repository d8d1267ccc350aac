// Ball skins: small and bright, a hot centre, each a distinct colour or a simple pattern.
#include "tools/artgen/art/ArtParts.h"

#include "engine/core/Format.h"

#include <cmath>

namespace art {
namespace {

// Skins are drawn in a 28 x 28 box around this centre. The radius stays 0.4 short of the box,
// which leaves room for the smoothed edge.
constexpr Pt kC{14, 14};
constexpr double kR = 13.6;

struct Solid {
    Rgb hot;
    Rgb body;
};

// The gradient's centre lies up and to the left of the ball's centre, so the light seems to come
// from there. The body colour is reached at 55 percent and darkens towards the rim.
void Glossy(Svg& svg, Solid s) {
    svg.Circle(kC, kR,
               Style::Fill(svg.Radial({11, 10}, 17, {{0, s.hot}, {0.55, s.body}, {1, s.body.Darker(0.35)}})));
}

// A plain ground for a pattern; its shading comes later from Sphere.
void Flat(Svg& svg, Rgb c) {
    svg.Circle(kC, kR, Style::Fill(c));
}

// Shading and shine over every skin, so patterns read as spheres.
void Sphere(Svg& svg) {
    // A faint white light turns into clear at 62 percent and then into dark ink at the rim, so the
    // pattern keeps its own colours in between.
    svg.Circle(kC, kR,
               Style::Fill(svg.Radial(
                   {11.5, 11}, 17,
                   {{0, palette::kWhite, 0.12}, {0.62, palette::kInk, 0}, {1, palette::kInk, 0.42}})));
    svg.Ellipse(
        {10, 8.6}, 5.2, 3.4,
        Style::Fill(svg.Radial({10, 8.6}, 5.2, {{0, palette::kWhite, 0.9}, {1, palette::kWhite, 0}})));
    // The stroke is 0.6 wide and centred 0.3 inside the edge, so it spans radii 13.0 to 13.6 and
    // does not widen the ball.
    svg.Circle(kC, kR - 0.3, Style::Stroke(palette::kWhite, 0.6, 0.25));
}

void Bands(Svg& svg, const std::vector<Rgb>& colours) {
    // The bands share the full diameter of 27.2 equally: five colours give 5.44 each.
    const double h = 2 * kR / static_cast<double>(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const double y0 = kC.y - kR + h * static_cast<double>(i);
        // Each band reaches 0.05 beyond both its edges, so neighbours overlap and no hairline
        // shows between them.
        svg.Path(CircleBand(kC, kR, y0 - 0.05, y0 + h + 0.05), Style::Fill(colours[i]));
    }
}

// Eight sectors take 45 degrees each, plus 0.4 that the next one covers, to hide the seams.
// Colours repeat in order, so the list must not be empty, and a sector count that is a multiple of
// its size keeps the pattern regular where the circle closes.
void Pinwheel(Svg& svg, const std::vector<Rgb>& colours, int sectors, double start) {
    for (int i = 0; i < sectors; ++i) {
        const double a0 = start + 360.0 * i / sectors;
        svg.Path(Sector(kC, kR, a0, a0 + 360.0 / sectors + 0.4),
                 Style::Fill(colours[static_cast<std::size_t>(i) % colours.size()]));
    }
}

// Paints one skin in the 28 x 28 box, the ground first and its pattern on top. A number without a
// case gets a steel ball and does not fail.
void DrawSkin(Svg& svg, int skin) {
    switch (skin) {
        case 0:
            Glossy(svg, {palette::kWhite, palette::kGem});
            break;
        case 1:
            Glossy(svg, {Rgb::Hex(0xFFF6C8), Rgb::Hex(0xF4B400)});
            break;
        case 2:
            Glossy(svg, {Rgb::Hex(0xFFD0C8), Rgb::Hex(0xF0413C)});
            break;
        case 3:
            Glossy(svg, {Rgb::Hex(0xDFFFE0), Rgb::Hex(0x2FC46A)});
            break;
        case 4:
            Glossy(svg, {Rgb::Hex(0xEBDDFF), Rgb::Hex(0x8A5CF0)});
            break;
        case 5:
            Glossy(svg, {Rgb::Hex(0xFFE8C8), Rgb::Hex(0xFF8A1F)});
            break;
        case 6:
            Glossy(svg, {Rgb::Hex(0xFFE0F0), Rgb::Hex(0xFF5FA8)});
            break;
        case 7:
            Glossy(svg, {Rgb::Hex(0xDFFFF8), Rgb::Hex(0x2CCFB8)});
            break;
        case 8:  // stripes
            Bands(svg, {palette::kWhite, Rgb::Hex(0xF0413C), palette::kWhite, Rgb::Hex(0xF0413C),
                        palette::kWhite});
            break;
        case 9: {  // dots
            Flat(svg, Rgb::Hex(0x3D6BF0));
            for (const Pt p : {Pt{14, 14}, Pt{7.5, 9}, Pt{20.5, 9}, Pt{7.5, 19.5}, Pt{20.5, 19.5},
                               Pt{14, 4.5}, Pt{14, 23.5}}) {
                svg.Circle(p, 2.4, Style::Fill(palette::kWhite));
            }
            break;
        }
        case 10:  // two-tone split
            svg.Path(Sector(kC, kR, 90, 270), Style::Fill(palette::kStar));
            svg.Path(Sector(kC, kR, -90, 90), Style::Fill(Rgb::Hex(0x8A5CF0)));
            break;
        case 11:  // star
            Flat(svg, Rgb::Hex(0x25306E));
            // The star's centre is set 0.8 lower than the ball's, since y grows downwards in SVG.
            svg.Polygon(Star(kC + Pt{0, 0.8}, 10.5, 4.4, 5), Style::Fill(palette::kStar));
            break;
        case 12:  // face
            Flat(svg, Rgb::Hex(0xFFD84A));
            svg.Ellipse({10, 11}, 1.7, 2.4, Style::Fill(palette::kInk));
            svg.Ellipse({18, 11}, 1.7, 2.4, Style::Fill(palette::kInk));
            svg.Path("M8.5 16.5C10.5 20.5 17.5 20.5 19.5 16.5", Style::Stroke(palette::kInk, 1.8));
            svg.Circle({7, 16}, 2, Style::Fill(Rgb::Hex(0xFF7A6E), 0.6));
            svg.Circle({21, 16}, 2, Style::Fill(Rgb::Hex(0xFF7A6E), 0.6));
            break;
        case 13:  // ringed planet
            Bands(svg, {Rgb::Hex(0xF2C48A), Rgb::Hex(0xE09A55), Rgb::Hex(0xF2C48A), Rgb::Hex(0xC97A3C),
                        Rgb::Hex(0xE09A55)});
            // Half the stroke, 0.8, added to the radius of 13.2 makes 14, so the ring just touches
            // the sides of the box without being cut off.
            svg.Ellipse(kC, 13.2, 3.4, Style::Stroke(Rgb::Hex(0xFFF0D8), 1.6));
            break;
        case 14: {  // moon
            Flat(svg, Rgb::Hex(0xC9CCDA));
            const Rgb crater = Rgb::Hex(0x9EA3BA);
            svg.Circle({9, 16}, 3.2, Style::Fill(crater));
            svg.Circle({18, 9}, 2.4, Style::Fill(crater));
            svg.Circle({19, 19}, 1.8, Style::Fill(crater));
            svg.Circle({12, 7}, 1.3, Style::Fill(crater));
            break;
        }
        case 15:  // sun
            Glossy(svg, {Rgb::Hex(0xFFF3B0), Rgb::Hex(0xFF9A1F)});
            // The star's inner radius of 7.5 is larger than the disc of 6.5 drawn next, so a ring
            // of the ray colour stays visible between the disc and the points.
            svg.Polygon(Star(kC, 12.5, 7.5, 10), Style::Fill(Rgb::Hex(0xFFD84A)));
            svg.Circle(kC, 6.5, Style::Fill(Rgb::Hex(0xFFF3B0)));
            break;
        case 16:  // pinwheel
            Pinwheel(svg, {Rgb::Hex(0xFF5FA8), palette::kWhite}, 8, -90);
            break;
        case 17:  // beach
            // White stands between the colours, and six sectors for six entries use each entry
            // once. The disc drawn afterwards hides the point where the tips meet.
            Pinwheel(svg,
                     {Rgb::Hex(0xF0413C), palette::kWhite, Rgb::Hex(0x3D6BF0), palette::kWhite,
                      Rgb::Hex(0xFFD84A), palette::kWhite},
                     6, -90);
            svg.Circle(kC, 3, Style::Fill(palette::kWhite));
            break;
        case 18:  // heart
            Flat(svg, Rgb::Hex(0xFF78B8));
            svg.Path(
                "M14 21.5C9 18 6.5 15 6.5 11.8C6.5 9.4 8.2 7.8 10.3 7.8C11.9 7.8 13.2 8.8 14 10.2C14.8 8.8 "
                "16.1 "
                "7.8 17.7 7.8C19.8 7.8 21.5 9.4 21.5 11.8C21.5 15 19 18 14 21.5Z",
                Style::Fill(palette::kWhite));
            break;
        case 19:  // eye
            Flat(svg, Rgb::Hex(0xF4F5FF));
            svg.Circle(
                {14, 14}, 7,
                Style::Fill(svg.Radial({14, 14}, 7, {{0, Rgb::Hex(0x7CFF9B)}, {1, Rgb::Hex(0x1FA455)}})));
            svg.Circle({14, 14}, 3.4, Style::Fill(palette::kInk));
            // The glint sits up and to the left, on the side where Sphere puts its shine.
            svg.Circle({12.3, 12.2}, 1.2, Style::Fill(palette::kWhite));
            break;
        case 20:  // flame
            Glossy(svg, {Rgb::Hex(0xFFE0A0), Rgb::Hex(0xE8403C)});
            // The flame is drawn in a 24 x 24 box, so at 0.9 its middle (12, 12) lands on (14,
            // 13.6), close to the ball's centre.
            svg.PushTranslate(3.2, 2.8, 0.9);
            DrawFlame(svg);
            svg.Pop();
            break;
        case 21: {  // snow
            Glossy(svg, {palette::kWhite, Rgb::Hex(0x8FC8FF)});
            // Each line runs through the centre to the opposite side, so three lines, 60 degrees
            // apart, make six arms.
            for (int i = 0; i < 3; ++i) {
                const double a = 90.0 + 60.0 * i;
                svg.Line(Polar(kC, 9.5, a), Polar(kC, 9.5, a + 180), Style::Stroke(palette::kWhite, 1.6));
            }
            svg.Circle(kC, 2.2, Style::Fill(palette::kWhite));
            break;
        }
        case 22:  // earth
            Flat(svg, Rgb::Hex(0x2F7BE8));
            svg.Path("M5 9C8 6 11 7 12 9.5C13 12 10 13 9.5 16C9 18.5 6.5 19 4.8 17C3.6 14.5 3.8 11 5 9Z",
                     Style::Fill(Rgb::Hex(0x3FD07A)));
            svg.Path(
                "M16 5C19.5 5.2 22.5 7.5 23.5 11C22 12.5 19.5 11.8 18.5 13.5C17.5 15.5 19.5 17 18 19.5C16 "
                "21.5 "
                "14 20 14.5 17.5C15 15 13.5 13 14 10.5C14.4 8 15 6.5 16 5Z",
                Style::Fill(Rgb::Hex(0x3FD07A)));
            break;
        case 23:  // rainbow
            Bands(svg, {Rgb::Hex(0xFF5A5F), Rgb::Hex(0xFF9F43), Rgb::Hex(0xFFD84A), Rgb::Hex(0x3FD07A),
                        Rgb::Hex(0x4F8DFF), Rgb::Hex(0xA97BFF)});
            break;
        default:
            Glossy(svg, {palette::kWhite, palette::kSteel});
            break;
    }
    // Comes last for each skin, since the shade and shine must lie over the pattern.
    Sphere(svg);
}

}  // namespace

// Maps the 28 x 28 box onto the wanted circle: a radius of 17 gives a scale of 17 / 14, about
// 1.21. The painted disc is slightly smaller than asked, about 16.5 here, because of the margin in
// the box.
void DrawBall(Svg& svg, int skin, Pt centre, double radius) {
    svg.PushTranslate(centre.x - radius, centre.y - radius, radius / 14.0);
    DrawSkin(svg, skin);
    svg.Pop();
}

// The canvas is the skin's own box, so these pictures call DrawSkin directly and need no scaling.
// The skin number is captured by value because the drawing happens after the loop has ended.
void AddBalls(Pictures& out) {
    for (int skin = 0; skin < kBallSkins; ++skin) {
        out.push_back({engine::Format("balls/ball_{0:D2}", skin), [=] {
                           Svg svg(28, 28);
                           DrawSkin(svg, skin);
                           return svg.Text();
                       }});
    }
}

}  // namespace art
