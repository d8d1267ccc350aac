// The result, ready and ad screens' pictures (ArtPaths::Result), in reference-canvas units.
#include "art/ArtPaths.h"
#include "tools/artgen/art/ArtParts.h"

#include <cmath>
#include <string>

namespace art {
namespace {

namespace R = ArtPaths::Result;

void StarPad(Svg& svg) {
    svg.Circle({75, 78}, 66, Style::Fill(palette::kInk, 0.5));
    svg.Circle({75, 75}, 64,
               Style::Fill(svg.Vertical(11, 139, palette::kPanel.Darker(0.35), palette::kPanel)));
    svg.Circle({75, 75}, 64, Style::Stroke(palette::kPanelBorder, 3));
    // Scales a 64-unit box to 92 and shifts it by half of that, so the star's centre (32, 32)
    // lands on (75, 75). Its radius of 29 becomes about 41.7.
    svg.PushTranslate(75 - 46, 75 - 46, 92.0 / 64.0);
    DrawStar(svg, {32, 32}, 29, false);
    svg.Pop();
}

void StarGlow(Svg& svg) {
    // Fades in two steps: quickly from 0.75 to 0.35 within the first 45 percent of the radius,
    // then slowly to nothing at the edge.
    svg.Circle({110, 110}, 108,
               Style::Fill(svg.Radial(
                   {110, 110}, 108,
                   {{0.0, palette::kStar, 0.75}, {0.45, palette::kStar, 0.35}, {1.0, palette::kStar, 0.0}})));
}

void EarnedStar(Svg& svg) {
    // The same centring as in StarPad with a larger scale: the radius becomes about 63.4, just
    // inside the pad's disc of 64. The two pictures share a size of 150 x 150, so laid over each
    // other their centres match.
    svg.PushTranslate(75 - 70, 75 - 70, 140.0 / 64.0);
    DrawStar(svg, {32, 32}, 29, true);
    svg.Pop();
}

void Shine(Svg& svg) {
    const Pt c{320, 320};
    // Sixteen rays at 22.5 degrees fill the circle. Each is 10 degrees wide, from -5 to +5 for k =
    // 0, which leaves gaps of 12.5 degrees. The length of 318 stays just inside the half size of
    // 320.
    for (int k = 0; k < 16; ++k) {
        const double a0 = (k * 22.5 - 5.0) * M_PI / 180.0;
        const double a1 = (k * 22.5 + 5.0) * M_PI / 180.0;
        svg.Polygon(
            {c, c + Pt{std::cos(a0) * 318, std::sin(a0) * 318},
             c + Pt{std::cos(a1) * 318, std::sin(a1) * 318}},
            Style::Fill(svg.Radial(c, 318, {{0.0, palette::kStar, 0.35}, {1.0, palette::kStar, 0.0}})));
    }
    // Drawn over the rays to soften the point where they all meet.
    svg.Circle(c, 200,
               Style::Fill(svg.Radial(c, 200, {{0.0, palette::kWhite, 0.25}, {1.0, palette::kWhite, 0.0}})));
}

struct Look {
    Rgb top;
    Rgb bottom;
    bool round;  // a ball or a brick
    int mood;    // 0 happy, 1 thrilled, 2 sad
};

// The one source of a character's colours, build and mood. Body, Head, Blink and Hand all ask it
// with the same index, so their parts match. An index other than 0 or 1 gets the third look.
Look LookOf(int i) {
    switch (i) {
        case 0:
            return {Rgb::Hex(0xFFBC5E), Rgb::Hex(0xF5861E), true, 0};
        case 1:
            return {Rgb::Hex(0x5283FF), Rgb::Hex(0x2B4FCF), false, 1};
        default:
            return {Rgb::Hex(0xA98CFF), Rgb::Hex(0x6A4FD0), true, 2};
    }
}

// Body: 220 x 200, a short round torso that the head sits on.
void Body(Svg& svg, int i) {
    const Look look = LookOf(i);
    // The ground shadow comes first and reaches y = 200, the bottom of the picture; the torso then
    // hides its upper part.
    svg.Ellipse({110, 188}, 90, 12, Style::Fill(palette::kInk, 0.45));
    const std::string fill = svg.Vertical(30, 190, look.top.Darker(0.1), look.bottom.Darker(0.15));
    if (look.round) {
        svg.Path("M30 185 C30 90 60 40 110 40 C160 40 190 90 190 185 Z",
                 Style::Fill(fill).WithStroke(look.bottom.Darker(0.5), 4));
    } else {
        svg.Rect(36, 40, 148, 146, Style::Fill(fill).WithStroke(look.bottom.Darker(0.5), 4), 30);
    }
    svg.Ellipse({110, 130}, 42, 36, Style::Fill(palette::kWhite, 0.18));
}

// Head: 240 x 220, face with open eyes and the mood's mouth and brows.
void Head(Svg& svg, int i) {
    const Look look = LookOf(i);
    const std::string fill = svg.Vertical(10, 210, look.top.Lighter(0.15), look.bottom);
    // Built once and used for either head shape, so round and square heads get the same shading
    // and outline.
    const Style skin = Style::Fill(fill).WithStroke(look.bottom.Darker(0.5), 5);
    if (look.round) {
        svg.Circle({120, 112}, 100, skin);
    } else {
        svg.Rect(22, 14, 196, 196, skin, 44);
    }
    svg.Ellipse({92, 52}, 40, 18, Style::Fill(palette::kWhite, 0.3));
    // Eyes.
    for (double x : {84.0, 156.0}) {
        svg.Ellipse({x, 106}, 20, look.mood == 1 ? 26 : 23,
                    Style::Fill(palette::kWhite).WithStroke(palette::kInk, 3));
        // The sad look turns the pupils slightly left and down; the other moods look a little to
        // the right.
        svg.Circle({x + (look.mood == 2 ? -2 : 3), look.mood == 2 ? 114.0 : 108.0}, 11,
                   Style::Fill(palette::kInk));
        // Has the same offset in both eyes, not a mirrored one, so the light seems to come from
        // one side.
        svg.Circle({x + 7, 100}, 4.5, Style::Fill(palette::kWhite));
    }
    // Cheeks.
    svg.Ellipse({58, 146}, 16, 10, Style::Fill(Rgb::Hex(0xFF6F8E), look.mood == 2 ? 0.25 : 0.55));
    svg.Ellipse({182, 146}, 16, 10, Style::Fill(Rgb::Hex(0xFF6F8E), look.mood == 2 ? 0.25 : 0.55));
    switch (look.mood) {
        case 0:
            svg.Path("M92 148 C100 170 140 170 148 148 Z",
                     Style::Fill(Rgb::Hex(0x5A1E1E)).WithStroke(palette::kInk, 4));
            // Laid over the filled mouth, so it has to follow it.
            svg.Path("M104 160 C112 168 128 168 136 160", Style::Stroke(Rgb::Hex(0xFF7A8A), 6));
            break;
        case 1:
            svg.Path("M86 144 C92 186 148 186 154 144 Z",
                     Style::Fill(Rgb::Hex(0x5A1E1E)).WithStroke(palette::kInk, 4));
            svg.Path("M100 166 C110 178 130 178 140 166", Style::Stroke(Rgb::Hex(0xFF7A8A), 7));
            svg.Path("M62 70 L100 62", Style::Stroke(palette::kInk, 5));
            svg.Path("M140 62 L178 70", Style::Stroke(palette::kInk, 5));
            break;
        default:
            svg.Path("M98 166 C108 152 132 152 142 166", Style::Stroke(palette::kInk, 6));
            // The inner ends of the brows sit 10 units higher than the outer ones, which gives the
            // worried slant.
            svg.Path("M60 82 L100 72", Style::Stroke(palette::kInk, 5));
            svg.Path("M140 72 L180 82", Style::Stroke(palette::kInk, 5));
            // A tear.
            svg.Path("M176 124 C170 136 172 146 180 146 C188 146 190 136 176 124 Z",
                     Style::Fill(palette::kGem, 0.9).WithStroke(palette::kWhite, 2));
            break;
    }
}

// Blink: the closed eyes drawn over the open ones, same box as the head.
void Blink(Svg& svg, int i) {
    const Look look = LookOf(i);
    for (double x : {84.0, 156.0}) {
        // Has to hide the largest open eye that Head draws: 20 x 26 plus half of a 3-unit outline,
        // so 21.5 x 27.5. The lid is a flat mix of the look's two colours, while the head behind
        // it is a gradient. Enlarge it if the eyes in Head grow.
        svg.Ellipse({x, 106}, 23, 29, Style::Fill(look.top.Mix(look.bottom, 0.35)));
        // The curve's control points decide the bend: y = 96 arches the sad lid upwards, y = 116
        // lets the others sag below the ends at 104. For x = 84 the line runs from 68 to 100.
        svg.Path(look.mood == 2 ? "M" + std::to_string(x - 16) + " 104 C" + std::to_string(x - 8) + " 96 " +
                                      std::to_string(x + 8) + " 96 " + std::to_string(x + 16) + " 104"
                                : "M" + std::to_string(x - 16) + " 104 C" + std::to_string(x - 8) + " 116 " +
                                      std::to_string(x + 8) + " 116 " + std::to_string(x + 16) + " 104",
                 Style::Stroke(palette::kInk, 5));
    }
}

// Hand: 80 x 80, a round mitten.
void Hand(Svg& svg, int i) {
    const Look look = LookOf(i);
    svg.Circle({40, 42}, 30,
               Style::Fill(svg.Vertical(12, 72, look.top.Lighter(0.2), look.bottom))
                   .WithStroke(look.bottom.Darker(0.5), 4));
    // The thumb overlaps the palm and is drawn after it, so its outline shows across the palm.
    svg.Circle({22, 26}, 12,
               Style::Fill(svg.Vertical(14, 38, look.top.Lighter(0.2), look.top))
                   .WithStroke(look.bottom.Darker(0.5), 3));
    svg.Ellipse({46, 30}, 10, 6, Style::Fill(palette::kWhite, 0.35));
}

void BonusBar(Svg& svg) {
    svg.Rect(2, 4, 456, 38, Style::Fill(palette::kInk, 0.55), 19);
    // The outline is centred on the rect's edge and takes 1.5 units inside, leaving 35 units of
    // height for the 32-unit BonusFill.
    svg.Rect(2, 2, 456, 38,
             Style::Fill(palette::kInk, 0.85).WithStroke(palette::kPanelBorder.Lighter(0.1), 3), 19);
}

void BonusFill(Svg& svg) {
    // Fills its picture to the edges with no margin or shadow, unlike the bar, and a radius of
    // half the height rounds both ends.
    svg.Rect(0, 0, 435, 32, Style::Fill(svg.Vertical(0, 32, palette::kGem.Lighter(0.3), Rgb::Hex(0x1E9BD8))),
             16);
    svg.Rect(10, 4, 415, 9, Style::Fill(palette::kWhite, 0.35), 5);
}

void PreviewFrame(Svg& svg) {
    svg.Rect(0, 0, 560, 600, Style::Fill(svg.Vertical(0, 600, palette::kFieldTop, palette::kFieldBottom)),
             26);
    // Inset by 2, half the stroke, so the line's outer edge meets the picture's edge and is not
    // cut off.
    svg.Rect(2, 2, 556, 596, Style::Stroke(palette::kWallEdge, 4), 24);
    svg.Rect(10, 10, 540, 580, Style::Stroke(palette::kWall, 3, 0.8), 18);
}

void AdScreen(Svg& svg) {
    svg.Rect(0, 0, 750, 1624,
             Style::Fill(svg.Linear(
                 {0, 0}, {750, 1624},
                 {{0.0, Rgb::Hex(0x2A1B5E)}, {0.5, Rgb::Hex(0x14307A)}, {1.0, Rgb::Hex(0x0B5A6B)}})));
    Scatter scatter(77);
    for (int k = 0; k < 40; ++k) {
        // Values inside braces are evaluated from left to right, so x is taken before y. As plain
        // function arguments their order would be up to the compiler, and the pattern could differ
        // between builds.
        const Pt c{scatter.Range(0, 750), scatter.Range(0, 1624)};
        svg.Circle(
            c, scatter.Range(10, 60),
            Style::Fill(svg.Radial(c, 60, {{0.0, palette::kWhite, 0.12}, {1.0, palette::kWhite, 0.0}})));
    }
    // A big play symbol in the middle, as a video placeholder.
    svg.Circle({375, 700}, 170, Style::Fill(palette::kWhite, 0.08).WithStroke(palette::kWhite, 6, 0.35));
    // The triangle's centre of mass is at about x = 377, close to the circle's 375, so it looks
    // centred although its box is not.
    svg.Polygon({{330, 610}, {330, 790}, {470, 700}}, Style::Fill(palette::kWhite, 0.6));
}

void AdBadge(Svg& svg) {
    svg.Rect(2, 2, 156, 60, Style::Fill(palette::kStar).WithStroke(Rgb::Hex(0x8A5200), 3), 14);
}

// The active state changes the edge's colour and width and the face's brightness, not the shape.
// With a width of 5 the edge reaches out to 1.5, still inside the picture.
void StartItemPad(Svg& svg, bool active) {
    const Rgb edge = active ? palette::kPositive : palette::kPanelBorder.Lighter(0.15);
    svg.Rect(4, 8, 132, 128, Style::Fill(palette::kInk, 0.5), 28);
    svg.Rect(4, 4, 132, 128,
             Style::Fill(svg.Vertical(4, 132, palette::kPanel.Lighter(active ? 0.25 : 0.12), palette::kPanel))
                 .WithStroke(edge, active ? 5 : 3),
             28);
}

}  // namespace

void AddResult(Pictures& out) {
    AddSvgPicture(out, R::kStarPad, 150, 150, StarPad);
    AddSvgPicture(out, R::kStarGlow, 220, 220, StarGlow);
    AddSvgPicture(out, R::kStar, 150, 150, EarnedStar);
    AddSvgPicture(out, R::kShine, 640, 640, Shine);
    for (int i = 0; i < 3; ++i) {
        // The index picks the path in four arrays, so each of them needs at least three entries.
        const auto k = static_cast<std::size_t>(i);
        // Taking i by value gives each drawing its own index, which stays valid after the loop has
        // moved on.
        AddSvgPicture(out, R::kBody[k], 220, 200, [i](Svg& s) { Body(s, i); });
        AddSvgPicture(out, R::kHead[k], 240, 220, [i](Svg& s) { Head(s, i); });
        // Keep this size equal to the head's, since the closed eyes use the head's coordinates.
        AddSvgPicture(out, R::kEyes[k], 240, 220, [i](Svg& s) { Blink(s, i); });
        AddSvgPicture(out, R::kHand[k], 80, 80, [i](Svg& s) { Hand(s, i); });
    }
    AddSvgPicture(out, R::kBonusBar, 460, 44, BonusBar);
    AddSvgPicture(out, R::kBonusFill, 435, 32, BonusFill);
    AddSvgPicture(out, R::kPreviewFrame, 560, 600, PreviewFrame);
    AddSvgPicture(out, R::kAdScreen, 750, 1624, AdScreen);
    AddSvgPicture(out, R::kAdBadge, 160, 64, AdBadge);
    AddSvgPicture(out, R::kStartItemPad, 140, 140, [](Svg& s) { StartItemPad(s, false); });
    AddSvgPicture(out, R::kStartItemActive, 140, 140, [](Svg& s) { StartItemPad(s, true); });
}

}  // namespace art
