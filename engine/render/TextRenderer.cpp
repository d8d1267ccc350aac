/*
 * Draws a node's string as tinted quads in its local space, and measures it in the same units.
 * StyleFor turns those units into pixels, the cache lays out and rasterises at that size, and the
 * results are divided by pixels per unit again. Draw either keeps one block for the whole string
 * or, per character, places the blocks of a CharacterRun side by side. The whole block belongs to
 * the cache, so its pointer has to pass Keep before each reuse.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/CharacterRun.h"
#include "engine/render/RenderDevice.h"

#include <cmath>

namespace engine {

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

TextStyle TextRenderer::StyleFor(float ppu) const {
    TextStyle s;
    s.family = family;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    // The colour stays out of the style: it tints the block when drawn.
    s.bold = bold;
    s.align = perCharacter ? TextAlign::Left : alignment;
    // 0 means no wrapping, so a tiny positive width must not round down to it: 0.004 units at 100
    // pixels per unit gives 0.4, rounds to 0 and is raised to 1.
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
    return (perCharacter ? CharacterRun::Measure(cache, text, style) : cache.Measure(text, style)) / ppu;
}

void TextRenderer::Draw(const WorldView& view) {
    if (text.empty() || color.a <= 0.0f || view.pixelsPerUnit <= 0.0f) {
        return;
    }
    const TextStyle style = StyleFor(view.pixelsPerUnit);
    if (perCharacter) {
        if (!m_run) {
            m_run = std::make_unique<CharacterRun>();
        }
        if (!m_run->Update(view.text, text, style)) {
            return;
        }
        const float ppu = view.pixelsPerUnit;
        const float width = m_run->size().x / ppu;
        // Alignment shifts the text around the node's origin: a width of 4 starts at 0, -4 or -2
        // for left, right or centre.
        const float left = alignment == TextAlign::Left    ? 0.0f
                           : alignment == TextAlign::Right ? -width
                                                           : -width * 0.5f;
        for (std::size_t k = 0; k < m_run->count(); ++k) {
            // Blocks of one face share their height, so their tops line up as in a whole line.
            const TextImage& image = m_run->block(k);
            DrawBlock(view, image, k == 0 ? left : left + m_run->offset(k) / ppu, image.size.y / ppu * 0.5f);
        }
        return;
    }
    // Keep comes last because it needs a block from this same cache. It also marks the block as
    // drawn this frame; without that, EndFrame would sweep a label that never changes.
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

// `left` and `top` are in node units with y upwards, so the bottom is `top` minus the height. The
// corners run clockwise from the top left, in step with the texture coordinates.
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
