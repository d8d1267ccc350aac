#pragma once

#include <string>

namespace engine::detail {

// A face inside a font file (collections such as the CJK one hold several).
struct FontFace {
    std::string file;
    int index = 0;
    bool operator==(const FontFace&) const = default;
};

// The installed face for a family name and weight (fontconfig's best match); an empty file when
// there is none. The only place that asks the system for fonts, so a platform without fontconfig
// replaces this file with its own table.
FontFace LookUpFontFace(const std::string& family, bool bold);
// Frees what the look-ups keep (at shutdown; a later look-up starts again).
void EndFontLookUps();

}  // namespace engine::detail
