#pragma once

// Engine-internal: the Box2D side of the physics layer. Only engine/physics sources include this.

#include "engine/core/Affine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <vector>

namespace engine {
class Collider;
class Node;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

// A node's placement as Box2D sees it: world position, angle about z (degrees) and scale.
struct Pose {
    Vector2 position;
    float angle = 0.0f;
    Vector2 scale{1.0f, 1.0f};
};

// One Box2D body: a Rigidbody's, or the static body of a collider that has no Rigidbody.
struct Body {
    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    Node* node = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a collider's own static body
    Collider* owner = nullptr;       // the collider that owns this static body
    std::vector<Collider*> colliders;
    std::size_t slot = 0;  // index in the world's body list
    Pose synced;           // the node pose the body last took or gave
};

// World transforms of parent nodes, computed once per pass over the bodies. Valid only while no
// node moves, so each pass starts with Clear().
class ParentCache {
public:
    struct Entry {
        const Node* parent = nullptr;
        Affine world;
        Affine inverse;
        float angle = 0.0f;
        Vector3 scale{1.0f, 1.0f, 1.0f};
        bool hasInverse = false;
    };
    void Clear() {
        m_entries.clear();
        m_last = 0;
    }
    Entry& Get(const Node* parent);

private:
    std::vector<Entry> m_entries;
    std::size_t m_last = 0;
};

// Every pose goes through here, so poses compare exactly from one pass to the next.
// `cache` may be null (computed directly, same arithmetic).
Pose PoseOf(const Node& node, ParentCache* cache);

struct ContactEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    bool sensor = false;
    Vector2 point;
    Vector2 normal;  // from a toward b
    int pointCount = 0;
};

// A pair that was touching when one side's shape was rebuilt: Box2D will report it as new, but for
// the game it is the same contact.
struct TouchingPair {
    Ref<Collider> a;
    Ref<Collider> b;
    bool sensor = false;
};

// The friend through which the world, bodies and colliders reach each other's internals.
struct WorldAccess {
    static void CreateRigidBody(PhysicsWorld& world, Rigidbody& rb);
    static void DestroyRigidBody(Rigidbody& rb);
    static void AttachCollider(PhysicsWorld& world, Collider& collider);
    static void DetachCollider(Collider& collider);
    static void RebuildCollider(Collider& collider);
    // Brings a body that was out of the simulation up to date before it comes back.
    static void SyncBody(Body& body);
    // Every enabled body: node moves, scale and layer changes since the last pass.
    static void SyncAll(PhysicsWorld& world);
    // Adopts the bodies and colliders that were enabled before the world existed.
    static void Adopt(PhysicsWorld& world);
    // Forgets every body (the world is going away).
    static void ForgetAll(PhysicsWorld& world);

    static Rigidbody* NearestRigidbody(const Collider& collider);
    static void BuildFixture(Body& body, Collider& collider);
    static void DeleteBody(Body* body);
    static void SetBodyEnabled(Body& body, bool enabled);
};

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace engine::physics_detail
