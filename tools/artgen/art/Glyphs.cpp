/*
 * Draws short numbers as stroked SVG paths, so the pictures need no font. GlyphPath maps a
 * character to a path in a box 10 wide and 16 tall, and DrawGlyphs scales that box to the wanted
 * height, centres the row with GlyphsWidth and strokes the paths. Widths and offsets are computed
 * in glyph units first and scaled once, so the stroke weights in the style grow with the text.
 */
#include "tools/artgen/art/Glyphs.h"

namespace art {
namespace {

constexpr double kAdvance = 11.0;  // glyph box 10 wide plus 1 of spacing
constexpr double kBoxHeight = 16.0;

const char* GlyphPath(char c) {
    switch (c) {
        case '0':
            return "M5 1C1.6 1 1 4.8 1 8C1 11.2 1.6 15 5 15C8.4 15 9 11.2 9 8C9 4.8 8.4 1 5 1Z";
        case '1':
            return "M2.6 3.8L6 1L6 15";
        case '2':
            return "M1.5 4.5C1.5 2.1 3.2 1 5 1C7 1 8.7 2.3 8.7 4.6C8.7 7.5 5.5 9.6 1.3 15L9 15";
        case '3':
            return "M1.6 2.1C2.8 1.3 3.9 1 5 1C7.3 1 8.5 2.3 8.5 4.2C8.5 6.2 7 7.6 4.5 7.6C7.3 7.6 9 9 9 "
                   "11.3C9 13.6 "
                   "7.3 15 5 15C3.5 15 2.3 14.5 1.2 13.5";
        case '4':
            return "M7 15L7 1L1 10.8L9.4 10.8";
        case '5':
            return "M8.5 1L2.3 1L1.7 7.1C2.7 6.5 3.7 6.2 5 6.2C7.5 6.2 9 8 9 10.5C9 13.2 7.2 15 4.8 15C3.4 "
                   "15 2.2 "
                   "14.5 1.2 13.6";
        case '6':
            return "M8 1.8C7 1.2 6 1 5.2 1C2.5 1 1 4 1 8.5C1 12.6 2.6 15 5.1 15C7.4 15 9 13.3 9 10.7C9 8.2 "
                   "7.4 6.6 "
                   "5.2 6.6C3.3 6.6 1.8 7.7 1.1 9.4";
        case '7':
            return "M1 1L9 1L3.8 15";
        case '8':
            return "M5 7.6C2.8 7.6 1.6 6.3 1.6 4.3C1.6 2.3 3 1 5 1C7 1 8.4 2.3 8.4 4.3C8.4 6.3 7.2 7.6 5 "
                   "7.6C2.4 7.6 "
                   "1 9 1 11.2C1 13.5 2.7 15 5 15C7.3 15 9 13.5 9 11.2C9 9 7.6 7.6 5 7.6Z";
        case '9':
            return "M2 14.2C3 14.8 4 15 4.8 15C7.5 15 9 12 9 7.5C9 3.4 7.4 1 4.9 1C2.6 1 1 2.7 1 5.3C1 7.8 "
                   "2.6 9.4 "
                   "4.8 9.4C6.7 9.4 8.2 8.3 8.9 6.6";
        case '+':
            return "M5 4L5 12M1 8L9 8";
        case 'x':
            return "M1.8 4.8L8.2 11.2M8.2 4.8L1.8 11.2";
        default:
            // Tells DrawGlyphs to draw nothing here; the character still counts in GlyphsWidth and
            // keeps its place in the row.
            return nullptr;
    }
}

}  // namespace

double GlyphsWidth(std::string_view text, double height) {
    if (text.empty()) {
        return 0.0;
    }
    // The last glyph has no spacing after it, hence the minus 1. "+50" at height 22 is (33 - 1) *
    // 22 / 16 = 44 wide.
    return (kAdvance * static_cast<double>(text.size()) - 1.0) * height / kBoxHeight;
}

void DrawGlyphs(Svg& svg, std::string_view text, Pt centre, double height, const GlyphStyle& style) {
    const double k = height / kBoxHeight;
    const double width = GlyphsWidth(text, height);
    svg.PushTranslate(centre.x - width * 0.5, centre.y - height * 0.5, k);
    // Outline first for every glyph, so a neighbour's outline never covers a stroke.
    for (int pass = style.outline > 0.0 ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char* d = GlyphPath(text[i]);
            if (!d) {
                continue;
            }
            svg.PushTranslate(kAdvance * static_cast<double>(i), 0.0);
            if (pass == 0) {
                svg.Path(d, Style::Stroke(style.outlineColour, style.weight + style.outline,
                                          style.outlineOpacity));
            } else {
                svg.Path(d, Style::Stroke(style.colour, style.weight));
            }
            svg.Pop();
        }
    }
    svg.Pop();
}

}  // namespace art
