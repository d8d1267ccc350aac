#include "engine/render/TextRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/RenderDevice.h"

#include <cmath>

namespace engine {
namespace {
// Length of the UTF-8 sequence a lead byte starts (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// A character's advance with its fraction, in pixels: a run of it measured whole, divided. Blocks
// of single characters are whole pixels wide, so adding their widths would pull the digits of a
// long number together.
float Advance(TextCache& cache, std::string_view c, const TextStyle& style) {
    constexpr int kRun = 8;
    char run[4 * kRun];
    std::size_t n = 0;
    for (int k = 0; k < kRun; ++k) {
        c.copy(run + n, c.size());
        n += c.size();
    }
    return cache.Measure(std::string_view(run, n), style).x / kRun;
}

// Calls `each` with every character of `text` as its own view.
template <class Fn>
void ForEachCharacter(std::string_view text, Fn&& each) {
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[k])), text.size() - k);
        each(text.substr(k, n));
        k += n;
    }
}
}  // namespace

TextStyle TextRenderer::StyleFor(float ppu) const {
    TextStyle s;
    s.family = family;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    // The colour stays out of the style: it tints the block when drawn.
    s.bold = bold;
    s.align = perCharacter ? TextAlign::Left : alignment;
    s.maxWidth =
        maxWidth > 0.0f && !perCharacter ? std::max(1, static_cast<int>(std::lround(maxWidth * ppu))) : 0;
    return s;
}

Vector2 TextRenderer::Measure(float ppu) const {
    if (ppu <= 0.0f) {
        return {};
    }
    TextCache& cache = TextCache::Instance();
    const TextStyle style = StyleFor(ppu);
    if (!perCharacter) {
        return cache.Measure(text, style) / ppu;
    }
    if (text.empty()) {
        return {};
    }
    Vector2 size;
    ForEachCharacter(text, [&](std::string_view c) {
        size = {size.x + Advance(cache, c, style), std::max(size.y, cache.Measure(c, style).y)};
    });
    const bool single = SequenceLength(static_cast<unsigned char>(text[0])) >= text.size();
    return (single ? cache.Measure(text, style) : Vector2{std::round(size.x), size.y}) / ppu;
}

bool TextRenderer::ResolveCharacters(TextCache& cache, const TextStyle& style) {
    // A single character is the whole text: its block is the one the whole-text path would draw.
    if (!m_image || m_cache != &cache || m_drawnText != text || !(m_drawnStyle == style) ||
        m_generation != cache.generation()) {
        m_characters.clear();
        m_offsets.clear();
        float x = 0.0f;
        m_charactersHeight = 0.0f;
        ForEachCharacter(text, [&](std::string_view c) {
            const TextImage& image = cache.Render(c, style);
            m_characters.push_back(&image);
            // Whole pixels, so each block's texels sit where the whole line's would.
            m_offsets.push_back(std::round(x));
            x += Advance(cache, c, style);
            m_charactersHeight = std::max(m_charactersHeight, image.size.y);
        });
        // One character is the whole text: its own block gives the width the whole-text path uses.
        m_charactersWidth = m_characters.size() == 1 ? m_characters.front()->size.x : std::round(x);
        m_image = m_characters.empty() ? nullptr : m_characters.front();
        m_cache = &cache;
        m_generation = cache.generation();
        m_drawnText = text;
        m_drawnStyle = style;
        return m_image != nullptr;
    }
    for (const TextImage* image : m_characters) {
        cache.Keep(*image, m_generation);
    }
    return true;
}

void TextRenderer::Draw(const WorldView& view) {
    if (text.empty() || color.a <= 0.0f || view.pixelsPerUnit <= 0.0f) {
        return;
    }
    const TextStyle style = StyleFor(view.pixelsPerUnit);
    if (perCharacter) {
        if (!ResolveCharacters(view.text, style)) {
            return;
        }
        const float ppu = view.pixelsPerUnit;
        const float width = m_charactersWidth / ppu;
        const float left = alignment == TextAlign::Left    ? 0.0f
                           : alignment == TextAlign::Right ? -width
                                                           : -width * 0.5f;
        for (std::size_t k = 0; k < m_characters.size(); ++k) {
            // Blocks of one face share their height, so their tops line up as in a whole line.
            const TextImage& image = *m_characters[k];
            DrawBlock(view, image, k == 0 ? left : left + m_offsets[k] / ppu, image.size.y / ppu * 0.5f);
        }
        return;
    }
    if (!m_image || m_cache != &view.text || m_drawnText != text || !(m_drawnStyle == style) ||
        !view.text.Keep(*m_image, m_generation)) {
        m_image = &view.text.Render(text, style);
        m_cache = &view.text;
        m_generation = view.text.generation();
        m_drawnText = text;
        m_drawnStyle = style;
    }
    const Vector2 s = m_image->size / view.pixelsPerUnit;
    const float left = alignment == TextAlign::Left    ? 0.0f
                       : alignment == TextAlign::Right ? -s.x
                                                       : -s.x * 0.5f;
    DrawBlock(view, *m_image, left, s.y * 0.5f);
}

void TextRenderer::DrawBlock(const WorldView& view, const TextImage& image, float left, float top) const {
    if (!image.texture) {
        return;
    }
    const Vector2 s = image.size / view.pixelsPerUnit;
    const float right = left + s.x;
    const float bottom = top - s.y;
    const Affine& m = node()->LocalToWorld();
    const std::array<Vector2, 4> corners = {
        view.ToScreen(m.Apply({left, top, 0})), view.ToScreen(m.Apply({right, top, 0})),
        view.ToScreen(m.Apply({right, bottom, 0})), view.ToScreen(m.Apply({left, bottom, 0}))};
    view.device.DrawQuad(image.texture.get(), corners, {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, color);
}

}  // namespace engine
