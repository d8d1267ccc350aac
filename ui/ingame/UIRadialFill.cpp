/*
 * Draws a sprite as a triangle fan that covers part of a turn. Draw turns the fill share into an
 * angle, asks BorderPoint for corners along the square's edge, and maps those unit points to both
 * screen positions and texture coordinates, so the picture is cut off and not squeezed as the
 * share falls.
 */
#include "ui/ingame/UIRadialFill.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eui = engine::ui;
using engine::Vector2;

// Scales the direction until its longer component reaches 0.5. At 0 degrees that gives (0.5, 1),
// at 90 (1, 0.5), and at 45 both components are 0.707, so k is 0.707 and the point is the corner
// (1, 1). Sine and cosine are never both zero, so the division holds.
Vector2 UIRadialFill::BorderPoint(float degrees) {
    const float a = degrees * 3.14159265358979f / 180.0f;
    const float dx = std::sin(a);
    const float dy = std::cos(a);
    // Out from the middle to the square's edge: the ring picture's corners are empty anyway.
    const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * k, 0.5f + dy * k};
}

void UIRadialFill::Draw(eui::UiDrawContext& ctx, const engine::Affine& world, float alpha) {
    engine::Color tint = color;
    tint.a *= alpha;
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (tint.a <= 0.0f || fill <= 0.0f || sprite.empty()) {
        return;
    }
    const engine::Texture* texture = ctx.textures.Get(sprite);
    if (!texture) {
        return;
    }
    const eui::Rect r = rectTransform()->rect();
    const Vector2 size = r.size();
    auto vertex = [&](Vector2 unit) {
        const Vector2 local{r.min.x + unit.x * size.x, r.min.y + unit.y * size.y};
        // Unit space has y up while the texture's v runs down, hence the flip.
        return engine::Vertex{ctx.ToScreen(world, local), {unit.x, 1.0f - unit.y}, tint};
    };
    // A fan from the middle; fixed arrays, so a running countdown takes nothing from the heap.
    std::array<engine::Vertex, kSteps + 2> v;
    std::array<int, kSteps * 3> idx;
    const float sweep = 360.0f * fill;
    // Rounds up so a partial step still gets its triangle: a fill of 0.51 sweeps 183.6 degrees and
    // needs 37 steps.
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * kSteps)));
    v[0] = vertex({0.5f, 0.5f});
    for (int i = 0; i <= steps; ++i) {
        // The last corner is held at the sweep: step 37 would be 185 degrees and becomes 183.6.
        // Steps of 5 degrees also land exactly on 45, 135, 225 and 315, the square's corners; a
        // kSteps that is not a multiple of 8 would cut them off.
        const float degrees = std::min(sweep, 360.0f * static_cast<float>(i) / kSteps);
        v[static_cast<std::size_t>(i + 1)] = vertex(BorderPoint(degrees));
    }
    for (int i = 0; i < steps; ++i) {
        idx[static_cast<std::size_t>(i * 3)] = 0;
        idx[static_cast<std::size_t>(i * 3 + 1)] = i + 1;
        idx[static_cast<std::size_t>(i * 3 + 2)] = i + 2;
    }
    // Passes just the part filled above; entries past it were not written in this call.
    ctx.device.DrawTriangles(texture,
                             std::span<const engine::Vertex>(v.data(), static_cast<std::size_t>(steps + 2)),
                             std::span<const int>(idx.data(), static_cast<std::size_t>(steps * 3)));
}
