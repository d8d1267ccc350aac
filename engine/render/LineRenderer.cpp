/*
 * Projects the line's points to screen pixels and hands them to the device as one polyline, its
 * width scaled from world units.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Node.h"
#include "engine/render/RenderDevice.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 p) {
    // An index outside the list is ignored; it does not grow the list.
    if (index >= 0 && index < positionCount()) {
        positions[static_cast<std::size_t>(index)] = p;
    }
}

void LineRenderer::Draw(const WorldView& view) {
    if (positions.size() < 2 || color.a <= 0.0f || width <= 0.0f) {
        return;
    }
    m_screen.clear();
    const Affine m = useWorldSpace ? Affine{} : node()->LocalToWorld();
    for (const Vector3& p : positions) {
        m_screen.push_back(view.ToScreen(m.Apply(p)));
    }
    view.device.DrawPolyline(m_screen, width * view.pixelsPerUnit, color, loop);
}

}  // namespace engine
