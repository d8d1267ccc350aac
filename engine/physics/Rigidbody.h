#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct Body;
struct WorldAccess;
}  // namespace physics_detail

enum class RigidbodyType { Dynamic, Kinematic, Static };

// Settings of a body, applied when it is created (build one, then act through the Rigidbody).
struct RigidbodyDef {
    RigidbodyType bodyType = RigidbodyType::Dynamic;
    // A body that is not simulated is out of the world entirely: no contacts, no motion, no casts.
    bool simulated = true;
    bool fixedRotation = false;
    // Continuous collision against other moving bodies too; costly and not needed for balls,
    // which are continuous against static fixtures anyway.
    bool bullet = false;
    bool allowSleep = true;
    Vector2 velocity;              // units per second
    float angularVelocity = 0.0f;  // degrees per second
};

// A Box2D body for this node and the colliders on it and below it (down to the next Rigidbody).
// The body is created when the behaviour is first enabled on an active node, leaves the simulation
// while its node is inactive (or the behaviour disabled, or `simulated` off) and is destroyed with
// the node. Positions: static and kinematic bodies follow their node when the node (or a parent)
// moved between steps; moving a dynamic body's node teleports it the same way; after each step
// dynamic and moving kinematic bodies write their place back to the node (z untouched).
//
// Box2D moves a body at most 2 units per step: at a 0.02 s step keep every speed under 100 units
// per second (doubled ball speed included), or the body silently falls behind.
class Rigidbody : public Behaviour {
public:
    Rigidbody() = default;
    explicit Rigidbody(const RigidbodyDef& def) : m_def(def) {}
    ~Rigidbody() override;

    RigidbodyType bodyType() const { return m_def.bodyType; }
    void SetBodyType(RigidbodyType type);
    bool simulated() const { return m_def.simulated; }
    void SetSimulated(bool simulated);
    bool isBullet() const { return m_def.bullet; }
    void SetBullet(bool bullet);
    bool fixedRotation() const { return m_def.fixedRotation; }
    void SetFixedRotation(bool fixedRotation);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // World position of the body (of the node while there is no body).
    Vector2 position() const;
    // Moves body and node at once, keeping the node's z.
    void SetPosition(Vector2 world);

    // True when the body exists and takes part in the simulation.
    bool IsInSimulation() const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend struct physics_detail::WorldAccess;
    void UpdateEnabled();
    void Release();

    RigidbodyDef m_def;
    Ref<PhysicsWorld> m_world;
    physics_detail::Body* m_body = nullptr;
    bool m_live = false;      // OnEnable ran and OnDisable has not
    bool m_released = false;  // destroyed; colliders no longer attach to it
};

}  // namespace engine
