#include "tools/artgen/art/Art.h"
#include "tools/artgen/art/ArtParts.h"
#include "tools/artgen/art/Glyphs.h"

#include <string>

namespace art {

// A corner of the field on a rounded tile: numbered bricks, the aim guide and a ball. Drawn bold,
// since the menus show it as small as 48 pixels.
std::string AppIcon() {
    constexpr double kSize = 256.0;
    Svg svg(kSize, kSize);
    svg.Rect(8, 8, 240, 240,
             Style::Fill(svg.Vertical(8, 248, palette::kFieldTop, palette::kFieldBottom.Lighter(0.08)))
                 .WithStroke(palette::kWallEdge, 6),
             44);

    struct Brick {
        double x, y;
        int colour;
        const char* hits;
    };
    const Brick bricks[] = {{30, 30, 1, "9"}, {97, 30, 4, "3"}, {164, 30, 7, "5"}, {30, 97, 6, "2"}};
    for (const Brick& b : bricks) {
        svg.PushTranslate(b.x, b.y, 1.0);
        DrawBrick(svg, 1, 1, b.colour);
        svg.Pop();
        GlyphStyle shadow;
        shadow.colour = palette::kInk;
        shadow.weight = 3.6;
        DrawGlyphs(svg, b.hits, {b.x + 31.5, b.y + 34.5}, 30, shadow);
        GlyphStyle g;
        g.weight = 3.4;
        DrawGlyphs(svg, b.hits, {b.x + 31.5, b.y + 31.5}, 30, g);
    }

    const Pt launch{150, 214};
    const Pt target{196, 118};
    for (int i = 1; i < 6; ++i) {
        svg.Circle(Lerp(launch, target, i / 6.0), 5, Style::Fill(palette::kWhite, 0.9));
    }
    svg.Circle(target, 11, Style::Stroke(palette::kWhite, 4));
    DrawBall(svg, 0, launch, 17);
    return svg.Text();
}

}  // namespace art
