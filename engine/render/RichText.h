#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of rich text with one look.
struct RichSpan {
    std::size_t begin = 0;  // byte range [begin, end) in the plain text
    std::size_t end = 0;
    Color color = Color::White();
    bool hasColor = false;
    bool bold = false;

    bool SameLook(const RichSpan& o) const {
        return hasColor == o.hasColor && bold == o.bold && (!hasColor || color == o.color);
    }
};

// Reads the tags "<color=#RRGGBB>" (or "#RRGGBBAA") ... "</color>" and "<b>" ... "</b>", which nest;
// anything else in angle brackets stays text. `plain` gets the text without the tags and `spans`
// one span per stretch of one look, covering `plain` in order. Returns false when there is no tag
// (then `plain` is the text and `spans` one plain span).
bool ParseRichSpans(std::string_view text, std::string& plain, std::vector<RichSpan>& spans);

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view s, Color& out);

}  // namespace engine
