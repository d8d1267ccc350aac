#include "engine/platform/FontFiles.h"

#ifdef __EMSCRIPTEN__
#include <array>
#include <string_view>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {
// scripts/web subsets these faces to the game's own texts and packs them under /fonts. The Chinese
// face also stands in for the Japanese and Korean ones: the collection's faces share their kana and
// Hangul, and one face instead of three keeps the download small.
struct Entry {
    std::string_view family;
    const char* regular;
    const char* bold;
};
constexpr std::array<Entry, 6> kFaces{{
    {"Noto Sans CJK SC", "/fonts/NotoSansCJK-Regular.otf", "/fonts/NotoSansCJK-Bold.otf"},
    {"Noto Sans CJK JP", "/fonts/NotoSansCJK-Regular.otf", "/fonts/NotoSansCJK-Bold.otf"},
    {"Noto Sans CJK KR", "/fonts/NotoSansCJK-Regular.otf", "/fonts/NotoSansCJK-Bold.otf"},
    {"Noto Sans Thai", "/fonts/NotoSansThai-Regular.ttf", "/fonts/NotoSansThai-Bold.ttf"},
    {"Noto Sans Arabic", "/fonts/NotoSansArabic-Regular.ttf", "/fonts/NotoSansArabic-Bold.ttf"},
    {"Noto Sans", "/fonts/NotoSans-Regular.ttf", "/fonts/NotoSans-Bold.ttf"},
}};
}  // namespace

bool FontFiles::Open() {
    return true;
}

void FontFiles::Close() {}

FontFiles::Face FontFiles::Find(const std::string& family, bool bold) {
    for (const Entry& e : kFaces) {
        if (e.family == family) {
            return {bold ? e.bold : e.regular, 0};
        }
    }
    // Any other family gets the default face, as fontconfig would give its best match.
    return {bold ? kFaces[0].bold : kFaces[0].regular, 0};
}

#else

bool FontFiles::Open() {
    return FcInit() == FcTrue;
}

void FontFiles::Close() {
    FcFini();
}

FontFiles::Face FontFiles::Find(const std::string& family, bool bold) {
    Face face;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return face;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            face.file = reinterpret_cast<const char*>(file);
        }
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
            face.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return face;
}

#endif

}  // namespace engine
