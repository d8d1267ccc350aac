// Brick pictures: three sets (soft, gem, neon) of every shape and colour, the common bricks, the
// splash looks and the white hit-flash silhouettes. No numbers: they are drawn at run time.
#include "art/ArtPaths.h"
#include "tools/artgen/art/ArtParts.h"

#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Dark base that DrawNeon mixes into the brick colour for the body, so the bright tube drawn over
// it stands out.
constexpr Rgb kNeonBase = Rgb::Hex(0x0D0F20);

// Light falls from the upper left.
const Pt kLight = Normalised({-1.0, -1.0});

// Replaces each corner by two points, one on the edge back to the previous point and one on the
// edge ahead, so n points become 2n in the same turning order. A cut is capped at 30% of its edge,
// which keeps the cuts at both ends from meeting: on an edge 20 long a cut of 9 becomes 6 and 8
// units stay.
std::vector<Pt> Chamfer(const std::vector<Pt>& pts, double cut) {
    std::vector<Pt> out;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt prev = pts[(i + n - 1) % n];
        const Pt cur = pts[i];
        const Pt next = pts[(i + 1) % n];
        out.push_back(cur + Normalised(prev - cur) * std::min(cut, Length(prev - cur) * 0.3));
        out.push_back(cur + Normalised(next - cur) * std::min(cut, Length(next - cur) * 0.3));
    }
    return out;
}

// Gives {lowest, highest} y, used as the ends of vertical gradients. It needs at least one point;
// an empty list would return the start values {1e9, -1e9}.
std::pair<double, double> YRange(const std::vector<Pt>& pts) {
    double lo = 1e9;
    double hi = -1e9;
    for (const Pt& p : pts) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    return {lo, hi};
}

// Mean of the corner points, not of the area. The list must not be empty, because the sum is
// divided by its size.
Pt Centroid(const std::vector<Pt>& pts) {
    Pt sum;
    for (const Pt& p : pts) {
        sum = sum + p;
    }
    return sum * (1.0 / static_cast<double>(pts.size()));
}

// Outward normal of edge a -> b for the clockwise (on screen) outlines used here.
Pt OutwardNormal(Pt a, Pt b) {
    const Pt e = Normalised(b - a);
    // Turns the edge direction a quarter turn. A top edge running left to right has e = {1, 0} and
    // gives {0, -1}, which points up and out; an outline listed the other way round would get its
    // light and shadow swapped.
    return {e.y, -e.x};
}

// Lightens a side that faces kLight and darkens one that faces away, by the cosine of the angle
// between them; the dark side gets 0.8 of the strength. With strength 0.55 a top edge has light
// 0.707 and is lightened by about 0.39, while a bottom edge is darkened by about 0.31.
Rgb Shade(Rgb base, Pt normal, double strength) {
    const double light = normal.x * kLight.x + normal.y * kLight.y;
    return light >= 0.0 ? base.Lighter(light * strength) : base.Darker(-light * strength * 0.8);
}

// Shaded bands between two rings of the same point count.
void Bevel(Svg& svg, const std::vector<Pt>& outer, const std::vector<Pt>& inner, Rgb base, double strength) {
    // The count comes from the outer ring and the same index is used in both, so inner[i] must be
    // the inset partner of outer[i]. A ring with fewer points would be read past its end.
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // The inner points go in reverse order so that the four-sided facet does not cross itself.
        // Its shade depends on the outer edge alone.
        svg.Polygon({outer[i], outer[j], inner[j], inner[i]},
                    Style::Fill(Shade(base, OutwardNormal(outer[i], outer[j]), strength)));
    }
}

// Corner radius of the soft set. DrawFlash uses it too, so the white silhouette keeps the same
// corners as the brick it covers.
double SoftRadius(int shape) {
    return shape == 1 ? kCell * 0.18 : 6.5;
}

void DrawSoft(Svg& svg, int shape, const BrickColour& c) {
    // The circle has to be handled before ShapeOutline is asked, since that function has no
    // outline for 5 and would return the square.
    if (shape == 5) {
        const double r = 30.5;
        // The gradient runs from 1 to 62, which is 61 units or twice the radius 30.5. Changing r
        // means changing these ends and the radius in DrawFlash as well.
        svg.Circle(kMiddle, r, Style::Fill(svg.Vertical(1, 62, c.top, c.bottom)));
        // A stroke is centred on its path: at r - 0.5 with width 1 it ends exactly at r and does
        // not make the disc larger.
        svg.Circle(kMiddle, r - 0.5, Style::Stroke(c.bottom.Darker(0.3), 1.0, 0.6));
        svg.Circle(
            kMiddle, r - 2.2,
            Style::Stroke(svg.Linear({0, 2}, {0, 24}, {{0, palette::kWhite, 0.6}, {1, palette::kWhite, 0}}),
                          1.8));
        svg.Circle(kMiddle, r - 2.2,
                   Style::Stroke(
                       svg.Linear({0, 40}, {0, 62}, {{0, palette::kInk, 0}, {1, palette::kInk, 0.25}}), 2.2));
        svg.Ellipse(
            {31.5, 17}, 17, 8,
            Style::Fill(svg.Radial({31.5, 15}, 17, {{0, palette::kWhite, 0.2}, {1, palette::kWhite, 0}})));
        return;
    }
    const std::vector<Pt> pts = Inset(ShapeOutline(shape), 1.0);
    const double r = SoftRadius(shape);
    const auto [top, bottom] = YRange(pts);
    const std::string body = RoundedPath(pts, r);
    svg.Path(body, Style::Fill(svg.Vertical(top, bottom, c.top, c.bottom)));
    svg.Path(body, Style::Stroke(c.bottom.Darker(0.3), 1.0, 0.6));
    // The inner ring sits 2.2 units further in, with a smaller corner radius so that it follows
    // the body's edge. The floor of 1.0 keeps the radius positive if SoftRadius is ever made
    // small.
    const std::string inner = RoundedPath(Inset(pts, 2.2), std::max(1.0, r - 2.0));
    const double h = bottom - top;
    // The white rim fades out over the top 40% of the height and the ink rim below fades in over
    // the last 40%. For a body from 1 to 62 the white ends at 25.4 and the ink starts at 37.6, so
    // the middle fifth of the rim stays bare.
    svg.Path(inner, Style::Stroke(svg.Linear({0, top}, {0, top + h * 0.4},
                                             {{0, palette::kWhite, 0.65}, {1, palette::kWhite, 0}}),
                                  1.8));
    svg.Path(inner, Style::Stroke(svg.Linear({0, top + h * 0.6}, {0, bottom},
                                             {{0, palette::kInk, 0}, {1, palette::kInk, 0.25}}),
                                  2.2));
    if (shape == 1) {
        svg.Ellipse(
            {31.5, 15}, 19, 8,
            Style::Fill(svg.Radial({31.5, 13}, 19, {{0, palette::kWhite, 0.18}, {1, palette::kWhite, 0}})));
    }
}

// Outer ring of a gem, shared by DrawGemSet and DrawFlash so that brick and flash have the same
// silhouette.
std::vector<Pt> GemOuter(int shape) {
    if (shape == 5) {
        // The circle becomes a 16-sided polygon with 22.5 degrees per side. Starting half a side
        // off the top, at 11.25 degrees, puts a flat facet at the top instead of a point.
        return RegularPolygon(kMiddle, 31.0, 16, -90.0 + 11.25);
    }
    // Only the square has room for cut corners; the pointed shapes keep their tips.
    const std::vector<Pt> outline = Inset(ShapeOutline(shape), 1.0);
    return shape == 1 ? Chamfer(outline, 9.0) : outline;
}

// Builds three nested rings, outer, crown and table, and fills the space between them with two
// bevels, steep outside (0.55) and shallow inside (0.22). Bevel pairs points by index, so each
// Inset has to keep the number and order of the points it is given.
void DrawGemSet(Svg& svg, int shape, const BrickColour& c) {
    const std::vector<Pt> outer = GemOuter(shape);
    const bool roomy = shape == 1 || shape == 5;
    // The square and the circle can take wide bevels, 11.5 units in total. The pointed shapes get
    // 7.5, which leaves them a larger table.
    const std::vector<Pt> crown = Inset(outer, roomy ? 6.5 : 4.5);
    const std::vector<Pt> table = Inset(crown, roomy ? 5.0 : 3.0);
    const Rgb mid = c.mid();
    // A full fill goes under the facets, so thin seams between neighbouring polygons show the
    // brick's colour and not the background.
    svg.Polygon(outer, Style::Fill(mid));
    Bevel(svg, outer, crown, mid, 0.55);
    Bevel(svg, crown, table, c.top.Mix(mid, 0.4), 0.22);
    const auto [top, bottom] = YRange(table);
    svg.Polygon(table, Style::Fill(svg.Vertical(top, bottom, c.top.Lighter(0.06), mid.Mix(c.bottom, 0.4))));
    // The light facet in the upper left and a darker one lower right, inside the table.
    const Pt g = Centroid(table);
    const std::size_t n = table.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt a = table[i];
        const Pt b = table[(i + 1) % n];
        const Pt normal = OutwardNormal(a, b);
        const double light = normal.x * kLight.x + normal.y * kLight.y;
        // A light above 0.5 means the edge faces within 60 degrees of kLight. On the cut square
        // the left, upper-left and top edges pass with 0.71, 1 and 0.71; the three opposite ones
        // get ink and the two at right angles to the light get nothing.
        if (light > 0.5) {
            // The facet reaches 45% of the way from the table's edge to its centre, so an
            // undecorated middle remains.
            svg.Polygon({a, b, Lerp(b, g, 0.45), Lerp(a, g, 0.45)}, Style::Fill(palette::kWhite, 0.14));
        } else if (light < -0.5) {
            svg.Polygon({a, b, Lerp(b, g, 0.45), Lerp(a, g, 0.45)}, Style::Fill(palette::kInk, 0.12));
        }
    }
    svg.Polygon(outer, Style::Stroke(c.bottom.Darker(0.45), 1.0, 0.7));
    // A small glint on the upper-left bevel.
    if (shape == 1 || shape == 5) {
        const Pt glint = shape == 1 ? Pt{8.5, 8.5} : Polar(kMiddle, 27.5, -130.0);
        svg.Polygon(Star(glint, 3.4, 0.9, 4), Style::Fill(palette::kWhite, 0.85));
    }
}

// Centre line of the neon tube, shared with DrawFlash. The 4.5 inset is half of the widest glow
// stroke (9.0), so that glow just reaches the edge of the cell; a wider stroke or a smaller inset
// would be cut off there.
std::string NeonPath(int shape) {
    if (shape == 5) {
        return CirclePath(kMiddle, 27.0);
    }
    return RoundedPath(Inset(ShapeOutline(shape), 4.5), shape == 1 ? 7.0 : 3.5);
}

void DrawNeon(Svg& svg, int shape, const BrickColour& c) {
    const std::string path = NeonPath(shape);
    const Rgb glow = c.top.Lighter(0.1);
    // Outer glow: layered strokes that follow the outline.
    svg.Path(path, Style::Stroke(glow, 9.0, 0.14));
    svg.Path(path, Style::Stroke(glow, 6.0, 0.28));
    // Painted after the two outer glow strokes so that it covers their inner halves and leaves the
    // glow outside the outline. The inner glow is then added on top of it.
    svg.Path(path, Style::Fill(c.mid().Mix(kNeonBase, 0.68)));
    // Inner glow, strongest at the tube.
    std::string inner1;
    std::string inner2;
    if (shape == 5) {
        inner1 = CirclePath(kMiddle, 24.5);
        inner2 = CirclePath(kMiddle, 21.0);
    } else {
        const std::vector<Pt> pts = Inset(ShapeOutline(shape), 4.5);
        inner1 = RoundedPath(Inset(pts, 2.5), shape == 1 ? 5.0 : 2.5);
        inner2 = RoundedPath(Inset(pts, 5.5), shape == 1 ? 3.0 : 1.5);
    }
    // At 2.5 units inside the tube with width 4, this stroke covers 0.5 to 4.5 units inwards. The
    // fainter one after it starts about 3 units in, so the two overlap and the glow fades in
    // steps.
    svg.Path(inner1, Style::Stroke(glow, 4.0, 0.3));
    svg.Path(inner2, Style::Stroke(glow, 5.0, 0.1));
    // The tube and its thin white core come last, otherwise the inner glow would tint them.
    svg.Path(path, Style::Stroke(glow, 3.0));
    svg.Path(path, Style::Stroke(palette::kWhite, 1.0, 0.65));
}

// Repeats the geometry of each set's body in plain white. When an inset or a radius changes in a
// brick drawing, the matching value here has to follow or the flash no longer fits the brick.
void DrawFlash(Svg& svg, int set, int shape) {
    const Style white = Style::Fill(palette::kWhite);
    if (set == 1) {
        if (shape == 5) {
            svg.Circle(kMiddle, 30.5, white);
        } else {
            svg.Path(RoundedPath(Inset(ShapeOutline(shape), 1.0), SoftRadius(shape)), white);
        }
    } else if (set == 2) {
        svg.Polygon(GemOuter(shape), white);
    } else {
        Style s = white;
        // The neon tube is 3 units wide and centred on its path, so the silhouette needs the same
        // stroke to cover the outer 1.5 units.
        s.WithStroke(palette::kWhite, 3.0);
        svg.Path(NeonPath(shape), s);
    }
}

// Splash look: the shape charged with energy, drawn over the brick for a moment.
void DrawSplashLook(Svg& svg, int shape) {
    std::string path;
    std::string inner;
    if (shape == 5) {
        path = CirclePath(kMiddle, 29.0);
        inner = CirclePath(kMiddle, 25.0);
    } else {
        const std::vector<Pt> pts = Inset(ShapeOutline(shape), 2.5);
        path = RoundedPath(pts, shape == 1 ? 9.0 : 4.0);
        inner = RoundedPath(Inset(pts, 4.0), shape == 1 ? 6.0 : 2.0);
    }
    // The glow starts from the mean of the corners, not the picture's middle: in a triangle this
    // lies lower, where the shape is wide. The inset repeats the one used for the path above.
    const Pt g = shape == 5 ? kMiddle : Centroid(Inset(ShapeOutline(shape), 2.5));
    svg.Path(path,
             Style::Fill(svg.Radial(
                 g, 34,
                 {{0, palette::kWhite, 0.55}, {0.5, palette::kSplash, 0.25}, {1, palette::kSplash, 0.55}})));
    svg.Path(path, Style::Stroke(palette::kSplash, 5.0, 0.45));
    svg.Path(path, Style::Stroke(palette::kSplash.Lighter(0.4), 2.5));
    svg.Path(inner, Style::Stroke(palette::kWhite, 1.2, 0.7));
    // Sparks on the corners (four points round the circle).
    std::vector<Pt> sparks =
        shape == 5 ? RegularPolygon(kMiddle, 27.0, 4, -45.0) : Inset(ShapeOutline(shape), 8.0);
    // Insetting the outline gives one spark per corner, so three for the triangles and four for
    // the square and the diamond.
    for (const Pt& p : sparks) {
        svg.Polygon(Star(p, 4.0, 1.0, 4), Style::Fill(palette::kWhite, 0.9));
    }
}

void DrawTransparent(Svg& svg) {
    const Rgb glass = palette::kBricks[0].top.Lighter(0.35);
    svg.Rect(1, 1, 61, 61, Style::Fill(svg.Vertical(1, 62, glass, palette::kBricks[0].bottom), 0.55), 11);
    svg.Rect(1.5, 1.5, 60, 60, Style::Stroke(glass.Lighter(0.5), 2.0, 0.95), 10.5);
    svg.Rect(5, 5, 53, 53, Style::Stroke(palette::kWhite, 1.0, 0.35), 7);
    // Diagonal shine bands.
    svg.Polygon({{12, 4}, {26, 4}, {4, 26}, {4, 12}}, Style::Fill(palette::kWhite, 0.35));
    // The edges of the bands follow lines of constant x + y, here 36 and 41, so all three bands
    // run parallel at 45 degrees. Keep both sums when moving one.
    svg.Polygon({{32, 4}, {37, 4}, {4, 37}, {4, 32}}, Style::Fill(palette::kWhite, 0.22));
    svg.Polygon({{59, 40}, {59, 48}, {48, 59}, {40, 59}}, Style::Fill(palette::kWhite, 0.18));
}

void DrawBlockOpen(Svg& svg) {
    // Corner badge of the open/close bricks in the ready preview: two halves sliding apart.
    const Pt c{49, 14};
    svg.Circle(c, 12, Style::Fill(palette::kInk, 0.75));
    svg.Circle(c, 12, Style::Stroke(palette::kGem, 1.6));
    const Style half = Style::Fill(palette::kSteel.Lighter(0.4));
    // The halves cover x 41 to 46 and 52 to 57, mirrored about c.x, and leave a gap of 6 units
    // where the two arrowheads start.
    svg.Rect(c.x - 8, c.y - 6, 5, 12, half, 1.5);
    svg.Rect(c.x + 3, c.y - 6, 5, 12, half, 1.5);
    // Two arrowheads in one path; the second "M" lifts the pen, so no line joins them. The left
    // one runs from x 47.5 to its tip at 44.5, the right one mirrors it.
    svg.Path("M" + Num(c.x - 1.5) + " " + Num(c.y - 3) + "L" + Num(c.x - 4.5) + " " + Num(c.y) + "L" +
                 Num(c.x - 1.5) + " " + Num(c.y + 3) + "M" + Num(c.x + 1.5) + " " + Num(c.y - 3) + "L" +
                 Num(c.x + 4.5) + " " + Num(c.y) + "L" + Num(c.x + 1.5) + " " + Num(c.y + 3),
             Style::Stroke(palette::kGem, 1.6));
}

// Runs one drawing on a fresh canvas and returns its text, so pictures share no drawing state.
std::string One(const std::function<void(Svg&)>& draw, double w = kCell, double h = kCell) {
    Svg svg(w, h);
    draw(svg);
    return svg.Text();
}

}  // namespace

// The points run clockwise on screen, which OutwardNormal relies on. Any number other than 2, 3 or
// 4 gives the square, including 5, so callers that want the circle must branch before calling.
std::vector<Pt> ShapeOutline(int shape) {
    const double e = kCell;
    switch (shape) {
        case 2:  // right angle at the bottom left
            return {{0, 0}, {e, e}, {0, e}};
        case 3:
            return {{e / 2, 0}, {e, e}, {0, e}};
        case 4:
            return {{e / 2, 0}, {e, e / 2}, {e / 2, e}, {0, e / 2}};
        default:
            return {{0, 0}, {e, 0}, {e, e}, {0, e}};
    }
}

void DrawBrick(Svg& svg, int set, int shape, int colour) {
    // Colours count from 0 here, although the picture names count from 1. Clamping before the cast
    // matters: -1 becomes 0, while an unclamped -1 would turn into a huge index.
    const BrickColour& c = palette::kBricks[static_cast<std::size_t>(std::clamp(colour, 0, 8))];
    shape = std::clamp(shape, 1, 5);
    // Any set other than 2 or 3 falls back to the soft look.
    if (set == 2) {
        DrawGemSet(svg, shape, c);
    } else if (set == 3) {
        DrawNeon(svg, shape, c);
    } else {
        DrawSoft(svg, shape, c);
    }
}

void DrawUnbreakable(Svg& svg) {
    const Rgb steel = palette::kSteel;
    svg.Rect(1, 1, 61, 61, Style::Fill(svg.Vertical(1, 62, steel.Lighter(0.3), steel.Darker(0.35))), 8);
    svg.Rect(1.5, 1.5, 60, 60, Style::Stroke(palette::kInk, 1.0, 0.7), 7.5);
    // The plate's gradient runs from dark to less dark, opposite to the frame around it, which
    // makes it look sunken.
    svg.Rect(7, 7, 49, 49, Style::Fill(svg.Vertical(7, 56, steel.Darker(0.35), steel.Darker(0.1))), 4);
    svg.Rect(7, 7, 49, 49, Style::Stroke(steel.Lighter(0.45), 1.2, 0.8), 4);
    // Cross braces: this brick never breaks.
    const Style brace = Style::Stroke(steel.Lighter(0.2), 6.0);
    svg.Line({12, 12}, {51, 51}, brace);
    svg.Line({51, 12}, {12, 51}, brace);
    // Both highlights wait until both braces are drawn; otherwise the second brace would cover the
    // first highlight where they cross.
    svg.Line({12, 12}, {51, 51}, Style::Stroke(steel.Lighter(0.55), 1.5, 0.8));
    svg.Line({51, 12}, {12, 51}, Style::Stroke(steel.Lighter(0.55), 1.5, 0.8));
    for (const Pt p : {Pt{6, 6}, Pt{57, 6}, Pt{57, 57}, Pt{6, 57}}) {
        svg.Circle(p, 2.6, Style::Fill(steel.Lighter(0.6)));
        svg.Circle(p + Pt{0.5, 0.6}, 1.2, Style::Fill(palette::kInk, 0.4));
    }
    svg.Rect(4, 3, 55, 3, Style::Fill(palette::kWhite, 0.25), 1.5);
}

void DrawDynamite(Svg& svg) {
    const Rgb deep = Rgb::Hex(0x4A1020);
    svg.Rect(1, 1, 61, 61, Style::Fill(svg.Vertical(1, 62, deep.Lighter(0.12), deep.Darker(0.35))), 9);
    svg.Rect(1.5, 1.5, 60, 60, Style::Stroke(palette::kDanger, 1.4, 0.8), 8.5);
    const Rgb stick = Rgb::Hex(0xF0453C);
    for (int i = 0; i < 3; ++i) {
        // The sticks start at 10.5, 25.5 and 40.5. Each is 12 wide with a gap of 3, so the group
        // ends at 52.5 and is centred on 31.5.
        const double x = 10.5 + i * 15.0;
        svg.Rect(x, 11, 12, 44,
                 Style::Fill(svg.Linear({x, 0}, {x + 12, 0},
                                        {{0, stick.Lighter(0.25)}, {0.45, stick}, {1, stick.Darker(0.35)}})),
                 4);
        svg.Rect(x + 2.5, 13, 2.5, 40, Style::Fill(palette::kWhite, 0.3), 1.2);
    }
    // Dark band holding the sticks; the yellow number sits on it.
    svg.Rect(6, 24, 51, 18, Style::Fill(svg.Vertical(24, 42, Rgb::Hex(0x2A0A12), Rgb::Hex(0x1A0509))), 3);
    svg.Rect(6, 24, 51, 18, Style::Stroke(palette::kStar, 1.2, 0.7), 3);
    // Fuse and spark.
    svg.Path("M31.5 11C31.5 7 35 6 38 4.5", Style::Stroke(Rgb::Hex(0xD8C9A0), 1.8));
    // The star is drawn after the fuse and covers its end at {38, 4.5}.
    svg.Polygon(Star({39.5, 4.5}, 4.6, 1.6, 5), Style::Fill(palette::kStar));
    svg.Circle({39.5, 4.5}, 1.6, Style::Fill(palette::kWhite));
}

// Adds 162 entries: 50 for each set (45 bricks and 5 flashes), then one plain flash, four common
// bricks and seven splash looks. Each entry holds a name and a function that draws when called, so
// nothing is drawn here.
void AddBricks(Pictures& out) {
    for (int set = 1; set <= 3; ++set) {
        for (int colour = 0; colour < 9; ++colour) {
            for (int shape = 1; shape <= 5; ++shape) {
                // Set 2, colour 0 and shape 3 give "Bricks/Bricks2/brick_1_3".
                out.push_back({engine::Format("Bricks/Bricks{0}/brick_{1}_{2}", set, colour + 1, shape),
                               [=] { return One([=](Svg& s) { DrawBrick(s, set, shape, colour); }); }});
            }
        }
        for (int shape = 1; shape <= 5; ++shape) {
            out.push_back({ArtPaths::Field::BrickFlash(set, shape),
                           [=] { return One([=](Svg& s) { DrawFlash(s, set, shape); }); }});
        }
    }
    // Set 0 belongs to none of the three looks, and DrawFlash would give it the neon outline, so
    // its rounded square is drawn directly with the same outer box as the common bricks.
    out.push_back({ArtPaths::Field::BrickFlash(0, 1), [] {
                       return One([](Svg& s) { s.Rect(1, 1, 61, 61, Style::Fill(palette::kWhite), 9); });
                   }});
    out.push_back({"Bricks/Common/Unbreakable", [] { return One(DrawUnbreakable); }});
    out.push_back({"Bricks/Common/Transparancy", [] { return One(DrawTransparent); }});
    out.push_back({"Bricks/Common/dynamite", [] { return One(DrawDynamite); }});
    out.push_back({"Bricks/Common/Block_open", [] { return One(DrawBlockOpen); }});
    // Splash looks by shape number: 1..5 the coloured shapes, 8 transparency and 9 bomb (squares).
    for (int number : {1, 2, 3, 4, 5, 8, 9}) {
        // Numbers 8 and 9 use the square's drawing but keep their own number in the name.
        const int shape = number <= 5 ? number : 1;
        out.push_back({engine::Format("Bricks/Common/SkillEffect{0:D2}", number),
                       [=] { return One([=](Svg& s) { DrawSplashLook(s, shape); }); }});
    }
}

}  // namespace art
