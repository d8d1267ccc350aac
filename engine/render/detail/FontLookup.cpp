#include "engine/render/detail/FontLookup.h"

#include <fontconfig/fontconfig.h>

namespace engine::detail {
namespace {
bool g_started = false;
}

FontFace LookUpFontFace(const std::string& family, bool bold) {
    FontFace face;
    if (!g_started) {
        g_started = FcInit() == FcTrue;
        if (!g_started) {
            return face;
        }
    }
    FcPattern* pattern = FcPatternCreate();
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

void EndFontLookUps() {
    if (g_started) {
        FcFini();
        g_started = false;
    }
}

}  // namespace engine::detail
