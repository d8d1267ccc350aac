/*
 * Turns a width and height into the four corners of a box polygon in node space; a changed size
 * goes through Refresh, which rebuilds an attached shape from GetShape.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <cmath>

namespace engine {

BoxCollider::BoxCollider(const BoxColliderDef& def) : Collider(def), m_size(def.size) {}

void BoxCollider::SetSize(Vector2 size) {
    if (size == m_size) {
        return;
    }
    m_size = size;
    Refresh();
}

bool BoxCollider::GetShape(ColliderShape& out) const {
    // Written as !(x > 0) so that NaN is refused along with zero and negatives; isfinite adds
    // infinity.
    if (!(m_size.x > 0.0f) || !(m_size.y > 0.0f) || !std::isfinite(m_size.x) || !std::isfinite(m_size.y)) {
        Log::Warning("box collider on \"" + (node() ? node()->name() : std::string()) +
                     "\" needs a positive size; it has no shape");
        return false;
    }
    Vector2 h = m_size * 0.5f;
    Vector2 o = offset();
    out.isCircle = false;
    out.pointCount = 4;
    out.points[0] = o + Vector2{-h.x, -h.y};
    out.points[1] = o + Vector2{h.x, -h.y};
    out.points[2] = o + Vector2{h.x, h.y};
    out.points[3] = o + Vector2{-h.x, h.y};
    return true;
}

}  // namespace engine
