#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RenderDevice;
class Texture;

enum class TextAlign { Left, Center, Right };

// How a string is drawn. Families are the game's names: "GodoB" (the default, CJK-capable face) and
// "Pridi-Regular" (the Thai face); other names are looked up through fontconfig. Every family falls
// back per script (Latin, Thai, Arabic, Chinese, Japanese, Korean) so mixed strings render whole.
struct TextStyle {
    std::string family = "GodoB";
    int pixelSize = 28;  // font size in screen pixels
    // Not baked into the pixels: draw the block's texture tinted with it (see TextImage), so a fade
    // or a colour change never rasterises again.
    Color color = Color::White();
    bool bold = false;
    // Alignment of each line inside the block (the block is as wide as its widest line); for world
    // labels it also says which edge of the block sits on the node.
    TextAlign align = TextAlign::Left;
    // Wrap at this width in pixels; 0 keeps each line whole.
    int maxWidth = 0;
    // Line advance as a multiple of the font's line height.
    float lineSpacing = 1.0f;

    bool operator==(const TextStyle&) const = default;
};

// A rasterised block of text: white glyphs on transparent pixels, to be drawn tinted with the style
// colour (`color`) over a rectangle of `size` pixels. The texture is null for empty text or when no
// device is set; on the null device it only knows its size.
struct TextImage {
    std::shared_ptr<Texture> texture;
    Vector2 size;
    int lineCount = 0;
    Color color = Color::White();  // the colour of the style this was asked with
    // Distance from the block's top to the first line's baseline, pixels.
    float baseline = 0.0f;
};

// Shapes (HarfBuzz: Thai, right-to-left Arabic), measures and rasterises strings. Rendered blocks
// are cached by text and style, so unchanged labels are not redrawn each frame; entries not used
// for a while are dropped.
class TextCache {
public:
    static TextCache& Instance();

    void SetDevice(RenderDevice* device);

    // Size in pixels the text takes with the style (preferred size); works without a device.
    Vector2 Measure(std::string_view utf8, const TextStyle& style);
    // The rasterised block (cached).
    const TextImage& Render(std::string_view utf8, const TextStyle& style);

    // Drops cached blocks not used in the last `frames` calls of EndFrame.
    void EndFrame(int keepFrames = 120);
    void Clear();
    int cachedCount() const;

    // The font file fontconfig picked for a family (empty when none): diagnostics and tests.
    static std::string FontFileFor(std::string_view family, bool bold);

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
