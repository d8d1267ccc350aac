#include "engine/render/detail/FontFaces.h"

#include "engine/core/Log.h"
#include "engine/platform/detail/SdlRuntime.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine::detail {

FontFaces::FontFaces() {
    QuitSdlAtExit();
    // Counted by SDL_ttf: each owner of open fonts takes one start and gives back one quit.
    m_ready = TTF_Init() == 0;
    if (!m_ready) {
        Log::Error(std::string("text: cannot start the font renderer: ") + TTF_GetError());
    }
}

FontFaces::~FontFaces() {
    for (Open& o : m_open) {
        if (o.font) {
            TTF_CloseFont(o.font);
        }
    }
    m_open.clear();
    if (m_ready) {
        TTF_Quit();
    }
    if (m_filesOpen) {
        FontFiles::Close();
    }
}

const FontFace& FontFaces::Find(const std::string& family, bool bold) {
    auto key = std::make_pair(family, bold);
    auto it = m_families.find(key);
    if (it == m_families.end()) {
        if (!m_filesOpen) {
            m_filesOpen = FontFiles::Open();
        }
        FontFace face = m_filesOpen ? FontFiles::Find(family, bold) : FontFace{};
        if (face.file.empty()) {
            Log::Warning("text: no font file for the family \"" + family + "\"");
        }
        it = m_families.emplace(std::move(key), std::move(face)).first;
    }
    return it->second;
}

FontFaces::Open* FontFaces::Opened(const FontFace& face) {
    auto it = std::find_if(m_open.begin(), m_open.end(), [&](const Open& o) { return o.face == face; });
    return it == m_open.end() ? nullptr : &*it;
}

TTF_Font* FontFaces::At(const FontFace& face, int pixelSize) {
    if (!m_ready || face.file.empty()) {
        return nullptr;
    }
    Open* open = Opened(face);
    if (!open) {
        // Each open face keeps its tables (a CJK face about a megabyte): one per face, for every size.
        TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
        if (font) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        } else {
            Log::Warning("text: cannot open " + face.file + ": " + TTF_GetError());
        }
        open = &m_open.emplace_back(Open{face, font, pixelSize});
    }
    if (open->font && open->size != pixelSize) {
        // The same call opening at a size makes, so the metrics match a font opened at this size.
        TTF_SetFontSizeDPI(open->font, pixelSize, 0, 0);
        open->size = pixelSize;
    }
    return open->font;
}

void FontFaces::Resize(TTF_Font* font, int pixelSize) {
    if (!font) {
        return;
    }
    for (Open& o : m_open) {
        if (o.font == font) {
            if (o.size != pixelSize) {
                TTF_SetFontSizeDPI(font, pixelSize, 0, 0);
                o.size = pixelSize;
            }
            return;
        }
    }
}

std::vector<FontFace> FontFaces::opened() const {
    std::vector<FontFace> out;
    for (const Open& o : m_open) {
        if (o.font) {
            out.push_back(o.face);
        }
    }
    return out;
}

}  // namespace engine::detail
