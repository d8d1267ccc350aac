#pragma once

#include "tools/artgen/art/Svg.h"

#include <string_view>

namespace art {

// Stroked digits, '+' and 'x' for the few numbers that are part of a picture ("+3" rings, gate
// numbers, "+50"). Text on bricks is drawn at run time; these never carry game values.
struct GlyphStyle {
    Rgb colour = palette::kWhite;
    double weight = 2.6;   // stroke width in glyph units (a glyph is 10 x 16)
    double outline = 0.0;  // extra width of the dark outline under the stroke; 0 = none
    Rgb outlineColour = palette::kInk;
    double outlineOpacity = 0.7;
};

// Width of `text` drawn `height` units tall.
double GlyphsWidth(std::string_view text, double height);
// Draws `text` centred on `centre`, `height` units tall. Unknown characters leave a gap.
void DrawGlyphs(Svg& svg, std::string_view text, Pt centre, double height, const GlyphStyle& style = {});

}  // namespace art
