/*
 * Keeps a body's settings in m_def and mirrors them to a Box2D body while one exists. Setters
 * write the definition first and then the live body; getters prefer the live body, whose values
 * change as the simulation runs. The Box2D body is touched only when both m_body and m_world are
 * set. It is created on enable, merely switched off on disable, and given up for good by Release.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;
using physics_detail::WorldAccess;

namespace {
b2BodyType ToB2Type(RigidbodyType type) {
    switch (type) {
        case RigidbodyType::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType::Static:
            return b2_staticBody;
        case RigidbodyType::Dynamic:
            break;
    }
    // Dynamic shares this return with any value outside the enum.
    return b2_dynamicBody;
}

void WarnIfTooFast(Vector2 v) {
    // Box2D clamps a step's travel to 2 units, which would quietly slow the ball down.
    static bool warned = false;
    // At a step of 0.02 s, 120 units per second gives 2.4 and warns. The flag is shared by all
    // bodies, so this is logged once per run.
    if (!warned && v.Length() * Time::fixedDeltaTime() > 2.0f) {
        warned = true;
        Log::Warning("a body moves more than 2 units per physics step; Box2D will slow it down");
    }
}
}  // namespace

Rigidbody::~Rigidbody() {
    Release();
}

void Rigidbody::OnEnable() {
    m_live = true;
    // A body survives disabling, so it is not made twice. Without a world nothing is created, and
    // the next enable tries again.
    if (!m_body && !m_released) {
        if (PhysicsWorld* world = PhysicsWorld::Of(tree())) {
            WorldAccess::CreateRigidBody(*world, *this);
        } else {
            Log::Dev("Rigidbody on \"" + node()->name() + "\" has no physics world yet");
        }
    }
    // Comes last so that a body just created also follows the simulated setting.
    UpdateEnabled();
}

void Rigidbody::OnDisable() {
    m_live = false;
    UpdateEnabled();
}

void Rigidbody::OnDestroy() {
    Release();
}

void Rigidbody::Release() {
    // Set even when there is no body, so that a later OnEnable cannot create one. OnDestroy and
    // the destructor both come here; the second call finds m_body null.
    m_released = true;
    if (m_body && m_world) {
        WorldAccess::DestroyRigidBody(*this);
    }
    m_body = nullptr;
}

void Rigidbody::UpdateEnabled() {
    if (m_body && m_world) {
        // Both conditions must hold: setting simulated on a disabled component leaves the body off
        // until OnEnable.
        WorldAccess::SetBodyEnabled(*m_body, m_def.simulated && m_live);
    }
}

bool Rigidbody::IsInSimulation() const {
    return m_body && m_world && m_body->body->IsEnabled();
}

void Rigidbody::SetBodyType(RigidbodyType type) {
    m_def.bodyType = type;
    if (m_body && m_world) {
        m_body->body->SetType(ToB2Type(type));
    }
}

void Rigidbody::SetSimulated(bool simulated) {
    m_def.simulated = simulated;
    UpdateEnabled();
}

void Rigidbody::SetBullet(bool bullet) {
    m_def.bullet = bullet;
    if (m_body && m_world) {
        m_body->body->SetBullet(bullet);
    }
}

void Rigidbody::SetFixedRotation(bool fixedRotation) {
    m_def.fixedRotation = fixedRotation;
    if (m_body && m_world) {
        m_body->body->SetFixedRotation(fixedRotation);
    }
}

Vector2 Rigidbody::velocity() const {
    if (m_body && m_world) {
        return FromB2(m_body->body->GetLinearVelocity());
    }
    return m_def.velocity;
}

void Rigidbody::SetVelocity(Vector2 velocity) {
    if (!math::Finite(velocity)) {
        Log::Warning("Rigidbody on \"" + node()->name() + "\": non-finite velocity ignored");
        return;
    }
    // Only warns; the velocity is still stored and applied in full.
    WarnIfTooFast(velocity);
    m_def.velocity = velocity;
    if (m_body && m_world) {
        m_body->body->SetLinearVelocity(ToB2(velocity));
    }
}

float Rigidbody::angularVelocity() const {
    if (m_body && m_world) {
        // Box2D works in radians per second, while this class takes and returns degrees.
        return m_body->body->GetAngularVelocity() * math::kRad2Deg;
    }
    return m_def.angularVelocity;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        return;
    }
    m_def.angularVelocity = degreesPerSecond;
    if (m_body && m_world) {
        m_body->body->SetAngularVelocity(degreesPerSecond * math::kDeg2Rad);
    }
}

Vector2 Rigidbody::position() const {
    if (m_body && m_world) {
        // After a direct move of the node, this is still the old place until the world next syncs
        // its bodies.
        return FromB2(m_body->body->GetPosition());
    }
    return node() ? node()->position().xy() : Vector2{};
}

void Rigidbody::SetPosition(Vector2 world) {
    if (!math::Finite(world) || !node()) {
        return;
    }
    // The 2D position replaces x and y only; the node keeps its z.
    node()->SetPosition(Vector3(world, node()->position().z));
    if (m_body && m_world) {
        // The node moved, so the body takes its new pose at once (not only at the next step).
        WorldAccess::SyncBody(*m_body);
    }
}

}  // namespace engine
