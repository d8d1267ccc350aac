#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>

class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct Body;
struct WorldAccess;
}  // namespace physics_detail

// Settings shared by every collider kind. Defaults suit this game: elastic and frictionless.
struct ColliderDef {
    Vector2 offset;  // centre of the shape in the node's local space
    bool isTrigger = false;
    float friction = 0.0f;
    float restitution = 1.0f;
    // Normal speed (units per second) below which a contact does not bounce; kept below the slowest ball.
    float restitutionThreshold = 0.01f;
    float density = 1.0f;
};

// A shape in the collider's node space, offset applied: a circle or a convex polygon.
struct ColliderShape {
    static constexpr int kMaxPoints = 8;  // Box2D's polygon limit
    bool isCircle = false;
    Vector2 center;  // circle
    float radius = 0.0f;
    std::array<Vector2, kMaxPoints> points{};  // polygon, convex
    int pointCount = 0;
};

// A shape on the node's body: the nearest Rigidbody on this node or above, else a static body of
// its own that follows the node. The shape takes the node's world scale when it is built (and again
// when the body node's scale changes); a collider on a child node keeps the place on the body it had
// when built. Triggers report OnTriggerEnter instead of solid contacts.
// Changing a setting rebuilds the shape; never call setters from inside a Box2D callback (none of
// our callbacks run game code, so any behaviour callback is a safe place).
class Collider : public Behaviour {
public:
    explicit Collider(const ColliderDef& def);
    ~Collider() override;

    Vector2 offset() const { return m_def.offset; }
    void SetOffset(Vector2 offset);
    bool isTrigger() const { return m_def.isTrigger; }
    void SetTrigger(bool trigger);
    float friction() const { return m_def.friction; }
    void SetFriction(float friction);
    float restitution() const { return m_def.restitution; }
    void SetRestitution(float restitution);
    float density() const { return m_def.density; }
    void SetDensity(float density);

    // The Rigidbody this collider moves with; null when it has a static body of its own.
    Rigidbody* attachedRigidbody() const;
    // True while its shape takes part in the simulation.
    bool IsInSimulation() const;

    // The shape in node space (offset applied); false when the settings give no usable shape.
    virtual bool GetShape(ColliderShape& out) const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    // Rebuilds the shape after a setting changed.
    void Refresh();

private:
    friend struct physics_detail::WorldAccess;
    void Release();

    ColliderDef m_def;
    Ref<PhysicsWorld> m_world;
    physics_detail::Body* m_body = nullptr;
    b2Fixture* m_fixture = nullptr;
    int m_filterLayer = -1;
    bool m_live = false;  // OnEnable ran and OnDisable has not
};

}  // namespace engine
