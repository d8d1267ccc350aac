#pragma once

#include <string>

namespace engine::detail {

// A face inside a font file (collections such as the CJK one hold several).
struct FontFace {
    std::string file;
    int index = 0;
    bool operator==(const FontFace&) const = default;
};

// The face for a family name and weight, from the platform's font files (fontconfig's best match
// on the desktop, the page's own table in the browser); an empty file when there is none.
FontFace LookUpFontFace(const std::string& family, bool bold);
// Frees what the look-ups keep (at shutdown; a later look-up starts again).
void EndFontLookUps();

}  // namespace engine::detail
