#include "engine/render/TextRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/RenderDevice.h"

#include <cmath>

namespace engine {

TextStyle TextRenderer::StyleFor(float ppu) const {
    TextStyle s;
    s.family = family;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    // The colour stays out of the style: it tints the block when drawn.
    s.bold = bold;
    s.align = alignment;
    s.maxWidth = maxWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(maxWidth * ppu))) : 0;
    return s;
}

Vector2 TextRenderer::Measure(float ppu) const {
    if (ppu <= 0.0f) {
        return {};
    }
    return TextCache::Instance().Measure(text, StyleFor(ppu)) / ppu;
}

void TextRenderer::Draw(const WorldView& view) {
    if (text.empty() || color.a <= 0.0f || view.pixelsPerUnit <= 0.0f) {
        return;
    }
    const TextStyle style = StyleFor(view.pixelsPerUnit);
    if (!m_image || m_cache != &view.text || m_drawnText != text || !(m_drawnStyle == style) ||
        !view.text.Keep(*m_image, m_generation)) {
        m_image = &view.text.Render(text, style);
        m_cache = &view.text;
        m_generation = view.text.generation();
        m_drawnText = text;
        m_drawnStyle = style;
    }
    const TextImage& image = *m_image;
    if (!image.texture) {
        return;
    }
    const Vector2 s = image.size / view.pixelsPerUnit;
    const float left = alignment == TextAlign::Left    ? 0.0f
                       : alignment == TextAlign::Right ? -s.x
                                                       : -s.x * 0.5f;
    const float top = s.y * 0.5f, bottom = -s.y * 0.5f;
    const Affine m = node()->LocalToWorld();
    const std::array<Vector2, 4> corners = {
        view.ToScreen(m.Apply({left, top, 0})), view.ToScreen(m.Apply({left + s.x, top, 0})),
        view.ToScreen(m.Apply({left + s.x, bottom, 0})), view.ToScreen(m.Apply({left, bottom, 0}))};
    view.device.DrawQuad(image.texture.get(), corners, {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, color);
}

}  // namespace engine
