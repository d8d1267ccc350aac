#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextLayoutInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderDevice;
class Texture;

// Where each line sits in its block. Left and Right are the start and the end of a left-to-right
// paragraph; a right-to-left paragraph (Arabic) mirrors them, so its lines start at the right.
enum class TextAlign { Left, Center, Right };

// How a string is drawn. Families are the game's names: "GodoB" (the default bold face, with CJK)
// and "Pridi-Regular" (the Thai face); other names are looked up through fontconfig. Every family
// falls back per script (Latin, Thai, Arabic, Chinese, Japanese, Korean) so mixed strings render
// whole. Faces open when a text first needs them, one per font face for every size.
struct TextStyle {
    std::string family = "GodoB";
    int pixelSize = 28;  // font size in screen pixels
    // Not baked into the pixels: draw the block's texture tinted with it (see TextImage), so a fade
    // or a colour change never rasterises again.
    Color color = Color::White();
    bool bold = false;
    TextAlign align = TextAlign::Left;
    // Wrap at this width in pixels; 0 keeps each paragraph on one line.
    int maxWidth = 0;
    // Line advance as a multiple of the font's line height.
    float lineSpacing = 1.0f;
    // Read "<color=#RRGGBB>" and "<b>" tags (see RichText.h). A block with colour tags has its
    // colours in the pixels, untagged text in `color`; such a block is drawn tinted white.
    bool richText = false;
    // Keep at most this many lines; when text is left out the last one ends with "…". 0: all lines.
    int maxLines = 0;

    bool operator==(const TextStyle&) const = default;
};

// A laid-out, rasterised block of text: white glyphs on transparent pixels, to be drawn tinted with
// `color` over a rectangle of `size` pixels. The texture is null for empty text, when no device is
// set, or when the block was only measured; on the null device it only knows its size.
struct TextImage {
    std::shared_ptr<Texture> texture;
    Vector2 size;
    int lineCount = 0;
    // The tint to draw with: the style's colour, or white with its alpha when the colours of rich
    // text are in the pixels.
    Color color = Color::White();
    // Distance from the block's top to the first line's baseline, pixels.
    float baseline = 0.0f;
    // The first paragraph runs right to left: a label aligns the block from the right.
    bool rightToLeft = false;
    bool coloured = false;    // the pixels carry the colours (rich text with colour tags)
    bool ellipsised = false;  // `maxLines` left text out
    // Characters no installed face has: they are drawn as boxes.
    int missingGlyphs = 0;
};

// Lays out (bidirectional paragraphs, Unicode line breaking, font fallback per script), shapes
// (HarfBuzz through SDL_ttf: Thai, right-to-left Arabic) and rasterises strings. Blocks are cached
// by text and style, so unchanged labels are neither laid out nor rasterised again; entries not
// used for a while are dropped.
class TextCache {
public:
    static TextCache& Instance();

    void SetDevice(RenderDevice* device);

    // Swept: dropped when not used for a while. Pinned: kept until Clear or a device change, for
    // the few small blocks labels are built from (one per character and size, see CharacterRun),
    // so a character that comes back later is not laid out again.
    enum class Keeping { Swept, Pinned };

    // Size in pixels the text takes with the style; works without a device.
    Vector2 Measure(std::string_view utf8, const TextStyle& style, Keeping keeping = Keeping::Swept) {
        return MeasureBlock(utf8, style, keeping).size;
    }
    // The laid-out block without pixels (size, lines, direction, ellipsis, missing glyphs).
    const TextImage& MeasureBlock(std::string_view utf8, const TextStyle& style,
                                  Keeping keeping = Keeping::Swept);
    // The rasterised block (cached). The reference stays valid while `Keep` says so.
    const TextImage& Render(std::string_view utf8, const TextStyle& style, Keeping keeping = Keeping::Swept);
    // Marks a block that Render returned in cache generation `generation` as drawn this frame, so a
    // label that keeps the reference needs no lookup. False when the block may be gone: ask Render.
    bool Keep(const TextImage& image, std::uint64_t generation);
    // Changes whenever a rendered block is dropped (sweep, Clear, device change).
    std::uint64_t generation() const;
    // Changes whenever every block is dropped (Clear, device change), pinned ones included.
    std::uint64_t emptied() const;

    // Lines and runs as laid out, with character ranges and positions: tests and tools.
    TextLayoutInfo Inspect(std::string_view utf8, const TextStyle& style);

    // Drops cached blocks not used in the last `frames` calls of EndFrame.
    void EndFrame(int keepFrames = 120);
    void Clear();
    // Blocks rasterised for drawing (measured-only blocks do not count).
    int cachedCount() const;

    // The font file fontconfig picked for a family (empty when none): diagnostics and tests. For
    // "GodoB" that is its CJK face; its other scripts are drawn with a Latin face.
    static std::string FontFileFor(std::string_view family, bool bold);
    // The font files this cache has opened so far, a file once per face in it: diagnostics and tests.
    std::vector<std::string> openFontFiles() const;

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
