#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

using physics_detail::WorldAccess;

const std::string& Collision::tag() const {
    static const std::string none;
    return node ? node->tag() : none;
}

int Collision::layer() const {
    return node ? node->layer() : 0;
}

Collider::Collider(const ColliderDef& def) : m_def(def) {}

Collider::~Collider() {
    Release();
}

void Collider::OnEnable() {
    m_live = true;
    if (m_body && m_world) {
        // Kept while the node was inactive; only its own static body was switched off.
        if (m_body->owner == this) {
            WorldAccess::SetBodyEnabled(*m_body, true);
        }
        return;
    }
    if (PhysicsWorld* world = PhysicsWorld::Of(tree())) {
        WorldAccess::AttachCollider(*world, *this);
    } else {
        Log::Dev("collider on \"" + node()->name() + "\" has no physics world yet");
    }
}

void Collider::OnDisable() {
    m_live = false;
    if (!m_body || !m_world) {
        return;
    }
    // A node going inactive keeps its shape on a body that leaves the simulation with it; a collider
    // switched off alone, or on a child of its body's node, gives its shape up.
    bool nodeWentInactive = !node()->activeInHierarchy();
    if (nodeWentInactive && m_body->owner == this) {
        WorldAccess::SetBodyEnabled(*m_body, false);
    } else if (!(nodeWentInactive && m_body->node == node())) {
        WorldAccess::DetachCollider(*this);
    }
}

void Collider::OnDestroy() {
    Release();
}

void Collider::Release() {
    m_live = false;
    if (m_body && m_world) {
        WorldAccess::DetachCollider(*this);
    }
    m_body = nullptr;
    m_fixture = nullptr;
}

void Collider::Refresh() {
    if (m_body && m_world) {
        WorldAccess::RebuildCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return m_body && m_world ? m_body->rigidbody : nullptr;
}

bool Collider::IsInSimulation() const {
    return m_fixture && m_body && m_world && m_body->body->IsEnabled();
}

void Collider::SetOffset(Vector2 offset) {
    if (m_def.offset == offset) {
        return;  // a rebuild would drop and re-make every contact
    }
    m_def.offset = offset;
    Refresh();
}

void Collider::SetTrigger(bool trigger) {
    if (m_def.isTrigger == trigger) {
        return;  // a rebuild would drop and re-make every contact
    }
    m_def.isTrigger = trigger;
    Refresh();
}

void Collider::SetFriction(float friction) {
    m_def.friction = friction;
    if (m_fixture && m_world) {
        m_fixture->SetFriction(friction);
    }
}

void Collider::SetRestitution(float restitution) {
    m_def.restitution = restitution;
    if (m_fixture && m_world) {
        m_fixture->SetRestitution(restitution);
    }
}

void Collider::SetDensity(float density) {
    if (m_def.density == density) {
        return;  // a rebuild would drop and re-make every contact
    }
    m_def.density = density;
    Refresh();
}

}  // namespace engine
