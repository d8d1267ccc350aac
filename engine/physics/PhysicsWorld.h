#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsLayers.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class FrameLoop;
class SceneTree;
namespace physics_detail {
struct WorldAccess;
}

// What a circle cast met first. `collider` stays valid for the rest of the frame.
struct CircleCastHit {
    Vector2 point;          // contact point on the collider's surface
    Vector2 normal;         // surface normal at the point, facing the cast
    Vector2 centroid;       // circle centre at the moment of contact
    float fraction = 0.0f;  // of the cast distance, 0..1
    float distance = 0.0f;  // travelled by the centre
    Collider* collider = nullptr;
};

enum class QueryTriggers { Ignore, Collide };

// The physics of one scene tree over a Box2D world: no gravity, one world unit = one metre.
// Register `Step` as the frame loop's physics hook (AttachTo does it). Each step:
//   1. bodies whose nodes were moved (or whose layer changed) are brought up to date;
//   2. Box2D advances by Time::fixedDeltaTime();
//   3. dynamic bodies write their positions back to their nodes;
//   4. the step's new contacts are delivered, in the order Box2D found them, to both sides:
//      OnTriggerEnter(other collider) when either is a trigger, else OnCollisionEnter(collision).
// Contacts are only collected inside Box2D's callbacks; game code runs in step 4, when bodies may
// be changed, created or destroyed freely. A node destroyed during delivery gets no further enters.
// Box2D moves a body at most 2 units per step (100 units per second at 0.02 s).
class PhysicsWorld : public Referable {
public:
    explicit PhysicsWorld(SceneTree& tree);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of a tree; null when it has none.
    static PhysicsWorld* Of(const SceneTree* tree);
    // The world of SceneTree::Current().
    static PhysicsWorld* Current();

    // Adds Step as a physics hook; the hook does nothing once this world is gone.
    void AttachTo(FrameLoop& loop);
    void Step();
    void Step(float seconds);
    // Brings bodies in line with their nodes (casts do this themselves).
    void SyncTransforms();

    // Sweeps a circle from `origin` along `direction` (normalised here) over `distance` and returns
    // the nearest shape on a layer in `layerMask`. A shape the circle already overlaps at the start
    // is hit at fraction 0 (normal against the direction); one it only touches and moves away from
    // is not hit, so a sweep can start again from a reflection point.
    std::optional<CircleCastHit> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                            LayerMask layerMask,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along the sweep, nearest first (replaces `out`); returns the count.
    int CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask layerMask,
                      std::vector<CircleCastHit>& out, QueryTriggers triggers = QueryTriggers::Ignore);

    SceneTree& tree() const { return m_tree; }
    int bodyCount() const;
    // Box2D contacts alive now (touching or only overlapping boxes); a statistic for benchmarks.
    int contactCount() const;

    int velocityIterations = 8;
    int positionIterations = 3;

private:
    friend struct physics_detail::WorldAccess;
    struct Impl;

    void Deliver();

    SceneTree& m_tree;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
