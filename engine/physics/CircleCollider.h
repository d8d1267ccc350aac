#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct CircleColliderDef : ColliderDef {
    float radius = 0.5f;  // node space; scaled by the larger of the node's x and y scale
};

class CircleCollider : public Collider {
public:
    explicit CircleCollider(const CircleColliderDef& def = {});
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    bool GetShape(ColliderShape& out) const override;

private:
    float m_radius;
};

}  // namespace engine
