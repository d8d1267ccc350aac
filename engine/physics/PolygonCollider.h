#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

struct PolygonColliderDef : ColliderDef {
    std::vector<Vector2> points;  // node space, relative to the offset
};

// A convex polygon. Points that are not convex are replaced by their hull, more than 8 hull
// points are thinned to 8, and fewer than 3 usable points give no shape; each case is logged.
class PolygonCollider : public Collider {
public:
    explicit PolygonCollider(const PolygonColliderDef& def = {});
    const std::vector<Vector2>& points() const { return m_points; }
    void SetPoints(std::vector<Vector2> points);
    bool GetShape(ColliderShape& out) const override;

private:
    void BuildHull();

    std::vector<Vector2> m_points;
    ColliderShape m_hull;
    bool m_valid = false;
};

}  // namespace engine
