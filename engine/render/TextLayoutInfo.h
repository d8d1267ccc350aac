#pragma once

#include <string>
#include <vector>

namespace engine {

// A laid-out block as TextCache built it, for tests and tools. Character indices are code points
// of `plain` (the text without rich-text tags, paragraphs joined by '\n'); positions are pixels.
struct TextRunInfo {
    int first = 0;  // code points [first, last)
    int last = 0;
    bool rightToLeft = false;  // shaped right to left
    int x = 0;                 // left edge inside the line
    int width = 0;
    int missingGlyphs = 0;
    bool ellipsis = false;  // the "…" that ends a cut line
};

struct TextLineInfo {
    int first = 0;  // code points [first, last) of the line, trailing spaces included
    int last = 0;
    bool rightToLeft = false;  // the paragraph's direction
    int x = 0;                 // left edge inside the block (alignment)
    int width = 0;
    std::vector<TextRunInfo> runs;  // left to right
};

struct TextLayoutInfo {
    std::u32string plain;
    std::vector<TextLineInfo> lines;
    int width = 0;
    int height = 0;
    bool ellipsised = false;
};

}  // namespace engine
