/*
 * Describes a circle around the collider's offset in node space; a changed radius goes through
 * Refresh, and GetShape refuses a radius that cannot be used.
 */
#include "engine/physics/CircleCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <cmath>

namespace engine {

CircleCollider::CircleCollider(const CircleColliderDef& def) : Collider(def), m_radius(def.radius) {}

void CircleCollider::SetRadius(float radius) {
    if (radius == m_radius) {
        return;
    }
    m_radius = radius;
    Refresh();
}

bool CircleCollider::GetShape(ColliderShape& out) const {
    // The negated comparison also catches NaN, which `m_radius <= 0.0f` would let through.
    if (!(m_radius > 0.0f) || !std::isfinite(m_radius)) {
        Log::Warning("circle collider on \"" + (node() ? node()->name() : std::string()) +
                     "\" needs a positive radius; it has no shape");
        return false;
    }
    out.isCircle = true;
    out.center = offset();
    out.radius = m_radius;
    out.pointCount = 0;
    return true;
}

}  // namespace engine
