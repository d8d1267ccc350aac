/*
 * Finds a font file through FontFiles, opened on the first look-up. A failed opening gives an
 * empty face and is tried again next time; EndFontLookUps closes it.
 */
#include "engine/render/detail/FontLookup.h"

#include "engine/platform/FontFiles.h"

namespace engine::detail {
namespace {
bool g_started = false;
}

FontFace LookUpFontFace(const std::string& family, bool bold) {
    if (!g_started) {
        g_started = FontFiles::Open();
        if (!g_started) {
            return {};
        }
    }
    const FontFiles::Face found = FontFiles::Find(family, bold);
    return {found.file, found.index};
}

void EndFontLookUps() {
    if (g_started) {
        FontFiles::Close();
        g_started = false;
    }
}

}  // namespace engine::detail
