/*
 * Draws one sprite as a quad: its rectangle around the pivot goes through the node's transform to
 * four screen corners.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"

namespace engine {

void SpriteRenderer::Draw(const WorldView& view) {
    const Texture* texture = nullptr;
    if (!sprite.empty()) {
        texture = view.textures.Get(sprite);
        if (!texture) {
            return;
        }
    }
    if (color.a <= 0.0f) {
        return;
    }
    Vector2 s = size;
    // One zero component replaces both: a picture of 200 by 50 source units becomes 2 by 0.5 world
    // units.
    if ((s.x == 0.0f || s.y == 0.0f) && texture) {
        s = texture->sourceSize() / 100.0f;
    }
    const float left = -pivot.x * s.x, right = left + s.x;
    const float bottom = -pivot.y * s.y, top = bottom + s.y;
    const Affine m = node()->LocalToWorld();
    const std::array<Vector2, 4> corners = {
        view.ToScreen(m.Apply({left, top, 0})), view.ToScreen(m.Apply({right, top, 0})),
        view.ToScreen(m.Apply({right, bottom, 0})), view.ToScreen(m.Apply({left, bottom, 0}))};
    // Flipping swaps texture coordinates and leaves the corners alone, so pivot and rotation are
    // unaffected. v0 goes with the top corners.
    float u0 = uvMin.x, u1 = uvMax.x, v0 = uvMin.y, v1 = uvMax.y;
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(v0, v1);
    }
    view.device.DrawQuad(texture, corners, {Vector2{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, color);
}

}  // namespace engine
