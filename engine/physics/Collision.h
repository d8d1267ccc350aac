#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

class Collider;
class Node;
class Rigidbody;

// One solid contact that began in the last physics step, as one of its two sides sees it. Passed to
// Behaviour::OnCollisionEnter after the step, so velocities are the solved ones (a ball reading its
// own Rigidbody sees its reflected velocity). The pointers stay valid for the rest of the frame.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other body; null for a collider without a Rigidbody
    Node* node = nullptr;             // the other collider's node
    Collider* ownCollider = nullptr;  // this side's collider
    Vector2 point;                    // first contact point, world space, where the contact began
    Vector2 normal;                   // unit vector from the other collider toward this one
    Vector2 otherVelocity;            // the other body's velocity after the solve, units per second
    int pointCount = 0;               // contact points in the manifold (1 or 2)

    const std::string& tag() const;
    int layer() const;
};

}  // namespace engine
