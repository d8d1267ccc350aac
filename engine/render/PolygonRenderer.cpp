/*
 * Maps the node's local points to screen pixels and has the device fill them; fewer than three
 * points or a fully transparent colour draws nothing.
 */
#include "engine/render/PolygonRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/RenderDevice.h"

namespace engine {

void PolygonRenderer::Draw(const WorldView& view) {
    if (points.size() < 3 || color.a <= 0.0f) {
        return;
    }
    m_screen.clear();
    const Affine m = node()->LocalToWorld();
    for (Vector2 p : points) {
        m_screen.push_back(view.ToScreen(m.Apply({p.x, p.y, 0})));
    }
    view.device.FillPolygon(m_screen, color);
}

}  // namespace engine
