#pragma once

#include "engine/platform/FontFiles.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::detail {

// A face inside a font file (collections such as the CJK one hold several).
using FontFace = FontFiles::Face;

// The open fonts: one per face of a file, whatever sizes are asked for, each resized in place when
// a text needs another size. A face stays closed until a text needs it, so the CJK collection is
// opened only for CJK text. Engine-internal (the text cache's).
class FontFaces {
public:
    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The face for a family and weight, looked up once.
    const FontFace& Find(const std::string& family, bool bold);
    // The face opened on first use and set to `pixelSize`; null when it cannot be opened.
    TTF_Font* At(const FontFace& face, int pixelSize);
    // A font At gave, set to `pixelSize` again (another text may have resized it since).
    void Resize(TTF_Font* font, int pixelSize);

    // The faces open now, in the order they were opened: diagnostics and tests.
    std::vector<FontFace> opened() const;

private:
    struct Open {
        FontFace face;
        TTF_Font* font = nullptr;  // null: it could not be opened
        int size = 0;
    };
    Open* Opened(const FontFace& face);

    bool m_ready = false;
    bool m_filesOpen = false;  // the platform's font look-up started (on the first Find)
    std::map<std::pair<std::string, bool>, FontFace> m_families;
    std::vector<Open> m_open;
};

}  // namespace engine::detail
