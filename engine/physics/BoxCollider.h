/*
 * A box collider whose size is set by its def or SetSize and handed to the physics code through
 * GetShape.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct BoxColliderDef : ColliderDef {
    Vector2 size{1.0f, 1.0f};  // full width and height, node space
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const BoxColliderDef& def = {});
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 size);
    bool GetShape(ColliderShape& out) const override;

private:
    Vector2 m_size;
};

}  // namespace engine
