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
    s.maxWidth = maxWidth > 0.0f && !perCharacter ? std::max(1, static_cast<int>(std::lround(maxWidth * ppu))) : 0;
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
    Vector2 size;
    ForEachCharacter(text, [&](std::string_view c) {
        const Vector2 s = cache.Measure(c, style);
        size = {size.x + s.x, std::max(size.y, s.y)};
    });
    return size / ppu;
}

bool TextRenderer::ResolveCharacters(TextCache& cache, const TextStyle& style) {
    // A single character is the whole text: its block is the one the whole-text path would draw.
    if (!m_image || m_cache != &cache || m_drawnText != text || !(m_drawnStyle == style) ||
        m_generation != cache.generation()) {
        m_characters.clear();
        m_charactersWidth = m_charactersHeight = 0.0f;
        ForEachCharacter(text, [&](std::string_view c) {
            const TextImage& image = cache.Render(c, style);
            m_characters.push_back(&image);
            m_charactersWidth += image.size.x;
            m_charactersHeight = std::max(m_charactersHeight, image.size.y);
        });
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
        float left = alignment == TextAlign::Left ? 0.0f : alignment == TextAlign::Right ? -width : -width * 0.5f;
        for (const TextImage* image : m_characters) {
            // Blocks of one face share their height, so their tops line up as in a whole line.
            DrawBlock(view, *image, left, image->size.y / ppu * 0.5f);
            left += image->size.x / ppu;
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
    const std::array<Vector2, 4> corners = {view.ToScreen(m.Apply({left, top, 0})), view.ToScreen(m.Apply({right, top, 0})),
                                            view.ToScreen(m.Apply({right, bottom, 0})),
                                            view.ToScreen(m.Apply({left, bottom, 0}))};
    view.device.DrawQuad(image.texture.get(), corners, {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, color);
}

}  // namespace engine
