/*
 * Bridges the node tree and a Box2D world in both directions. Each step copies changed node poses
 * onto bodies, solves, writes the places of moving bodies back to their nodes, and only then
 * reports the contacts recorded during the solve. Colliders sit on the nearest Rigidbody's body or
 * on a static body of their own, with their geometry baked into body space, so a scale change
 * means rebuilding them. Circle casts sync the bodies first, gather fixtures by bounding box and
 * then test each one. Raw pointers link bodies, colliders and rigidbodies, and must be cleared
 * together when a body goes.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsInternal.h"
#include "engine/time/Time.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace engine {

using physics_detail::Body;
using physics_detail::ContactEvent;
using physics_detail::FromB2;
using physics_detail::ParentCache;
using physics_detail::Pose;
using physics_detail::PoseOf;
using physics_detail::ToB2;
using physics_detail::TouchingPair;
using physics_detail::WorldAccess;

namespace {

// Longest cast we sweep; a longer (or infinite) distance is cut to this.
constexpr float kMaxCastDistance = 10000.0f;
// Smallest usable circle radius and polygon area, world units.
constexpr float kMinRadius = 1e-4f;
constexpr float kMinArea = 1e-5f;

std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// Turns each new contact into a ContactEvent holding refs to both colliders, which Deliver reads
// once the step is over, and drops contacts that begin again just because a collider was rebuilt.
class ContactCollector : public b2ContactListener {
public:
    ContactCollector(std::vector<ContactEvent>& out, std::vector<TouchingPair>& rebuilt)
        : m_out(out), m_rebuilt(rebuilt) {}

    // Only records: Box2D is locked here, and game code must never run inside its step.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        ContactEvent e;
        e.a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
        e.b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
        e.sensor = fa->IsSensor() || fb->IsSensor();
        if (IsRebuiltPair(e)) {
            return;
        }
        // A sensor contact has no manifold, so its point, normal and count keep their defaults.
        if (!e.sensor) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            e.pointCount = contact->GetManifold()->pointCount;
            e.point = FromB2(wm.points[0]);
            e.normal = FromB2(wm.normal);
        }
        m_out.push_back(std::move(e));
    }

private:
    // Compares the pair in both orders, because fixtures A and B may be swapped when the contact
    // is made again. A match is erased, so each remembered touch hides one begin event. If the
    // collider changed between solid and trigger, the flags differ and the contact is reported as
    // new.
    bool IsRebuiltPair(const ContactEvent& e) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        for (std::size_t k = 0; k < m_rebuilt.size(); ++k) {
            const TouchingPair& p = m_rebuilt[k];
            Collider* pa = p.a.Get();
            Collider* pb = p.b.Get();
            if (p.sensor == e.sensor && ((pa == a && pb == b) || (pa == b && pb == a))) {
                m_rebuilt.erase(m_rebuilt.begin() + static_cast<std::ptrdiff_t>(k));
                return true;
            }
        }
        return false;
    }

    std::vector<ContactEvent>& m_out;
    std::vector<TouchingPair>& m_rebuilt;
};

class FixtureQuery : public b2QueryCallback {
public:
    FixtureQuery(std::vector<b2Fixture*>& out, LayerMask mask, bool triggers)
        : m_out(out), m_mask(mask), m_triggers(triggers) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if ((fixture->IsSensor() && !m_triggers) || !(fixture->GetFilterData().categoryBits & m_mask)) {
            return true;
        }
        m_out.push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*>& m_out;
    LayerMask m_mask;
    bool m_triggers;
};

// Keeps the result in 0..15, so it can be used as a shift count in FilterFor. The warning is given
// once per run of the program, for the first bad node.
int ValidLayer(const Node& node) {
    int layer = node.layer();
    if (layer < 0 || layer >= PhysicsLayers::kMaxLayers) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("node \"" + node.name() + "\" has physics layer " + std::to_string(layer) +
                         ", outside 0..15; treated as layer 0");
        }
        return 0;
    }
    return layer;
}

// Layer 3 gets categoryBits 0x8, and maskBits 0xFFFF if it touches everything. Group 0 leaves the
// decision to these bits. Box2D lets a pair collide when each mask accepts the other's category,
// and the symmetric table gives both sides the same answer.
b2Filter FilterFor(int layer) {
    b2Filter f;
    f.categoryBits = static_cast<uint16>(1u << layer);
    f.maskBits = static_cast<uint16>(PhysicsLayers::CollisionMask(layer));
    f.groupIndex = 0;
    return f;
}

// Convex hull (counter-clockwise) with near points merged; what Box2D will accept as a polygon.
int Hull(const b2Vec2* in, int count, b2Vec2* out) {
    b2Vec2 pts[ColliderShape::kMaxPoints];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            if (b2DistanceSquared(in[i], pts[j]) < b2_linearSlop * b2_linearSlop) {
                unique = false;
                break;
            }
        }
        if (unique) {
            pts[n++] = in[i];
        }
    }
    // Insertion sort: at most 8 points.
    for (int i = 1; i < n; ++i) {
        b2Vec2 p = pts[i];
        int j = i - 1;
        for (; j >= 0 && (p.x < pts[j].x || (p.x == pts[j].x && p.y < pts[j].y)); --j) {
            pts[j + 1] = pts[j];
        }
        pts[j + 1] = p;
    }
    b2Vec2 hull[2 * ColliderShape::kMaxPoints];
    int k = 0;
    // Positive when o, a, b turn left. Each chain pops its last point while the turn is right or
    // straight, so points along an edge are dropped: of (0,0), (1,0), (2,0) the lower chain keeps
    // (0,0) and (2,0).
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // Walks back from right to left for the upper chain; `lower` protects the finished lower chain
    // from being popped.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // The walk ends on the point it began with, so the repeat is cut. Two distinct points give m =
    // 2 and one gives 0, both under the three that BuildFixture asks for.
    int m = std::max(0, k - 1);
    std::copy(hull, hull + m, out);
    return m;
}

// Shoelace formula, positive for counter-clockwise order. The square (0,0), (1,0), (1,1), (0,1)
// gives crosses 0, 1, 1, 0, and half their sum is 1.
float Area(const b2Vec2* p, int n) {
    float a = 0.0f;
    for (int i = 0; i < n; ++i) {
        a += b2Cross(p[i], p[(i + 1) % n]);
    }
    return 0.5f * a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Poses

namespace physics_detail {

// Tries the entry of the last call first, which makes runs of siblings cheap, then searches, and
// otherwise computes the parent's world values once. Entries are never refreshed, so the cache
// must be cleared before a pass in which parents may have moved, as SyncAll and Step do.
ParentCache::Entry& ParentCache::Get(const Node* parent) {
    if (m_last < m_entries.size() && m_entries[m_last].parent == parent) {
        return m_entries[m_last];
    }
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        if (m_entries[k].parent == parent) {
            m_last = k;
            return m_entries[k];
        }
    }
    Entry e;
    e.parent = parent;
    e.world = parent->LocalToWorld();
    e.angle = parent->worldAngle();
    e.scale = parent->lossyScale();
    m_entries.push_back(e);
    m_last = m_entries.size() - 1;
    return m_entries.back();
}

// A root uses its local values as they are. Otherwise the parent's matrix places the node, angles
// add up in degrees and scales multiply by component: angle 15 under a parent at 30 gives 45,
// scale 2 under 3 gives 6. With a null cache the parent is read afresh.
Pose PoseOf(const Node& node, ParentCache* cache) {
    Vector3 local = node.localPosition();
    Vector3 euler = node.localEulerAngles();
    Vector3 scale = node.localScale();
    const Node* parent = node.parent();
    Pose p;
    if (!parent) {
        p.position = local.xy();
        p.angle = euler.z;
        p.scale = scale.xy();
        return p;
    }
    Affine world;
    float angle;
    Vector3 parentScale;
    if (cache) {
        const auto& e = cache->Get(parent);
        world = e.world;
        angle = e.angle;
        parentScale = e.scale;
    } else {
        world = parent->LocalToWorld();
        angle = parent->worldAngle();
        parentScale = parent->lossyScale();
    }
    p.position = world.Apply(local).xy();
    p.angle = euler.z + angle;
    p.scale = Vector3::Scale(scale, parentScale).xy();
    return p;
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------------------
// World state

struct PhysicsWorld::Impl {
    // The collector keeps references to `events` and `rebuilt`, so both vectors must stay the same
    // objects for its whole life; only their contents may be swapped.
    Impl() : world(b2Vec2(0.0f, 0.0f)), collector(events, rebuilt) {
        world.SetContactListener(&collector);
        events.reserve(256);
        delivering.reserve(256);
        query.reserve(64);
        casts.reserve(16);
    }

    // Callers pass either `rb` or `collider`: a collider given here owns the body, and
    // DetachCollider deletes the body along with it. The starting pose is stored in `synced`, so
    // the next sync sees no move unless the node changes. The returned pointer is owned by
    // `bodies`.
    Body* NewBody(PhysicsWorld* owner, Node* node, Rigidbody* rb, Collider* collider, const RigidbodyDef& def,
                  bool enabled) {
        auto body = std::make_unique<Body>();
        body->world = owner;
        body->node = node;
        body->rigidbody = rb;
        body->owner = collider;
        body->synced = PoseOf(*node, nullptr);
        b2BodyDef bd;
        switch (def.bodyType) {
            case RigidbodyType::Dynamic:
                bd.type = b2_dynamicBody;
                break;
            case RigidbodyType::Kinematic:
                bd.type = b2_kinematicBody;
                break;
            case RigidbodyType::Static:
                bd.type = b2_staticBody;
                break;
        }
        if (math::Finite(body->synced.position) && std::isfinite(body->synced.angle)) {
            bd.position = ToB2(body->synced.position);
            bd.angle = body->synced.angle * math::kDeg2Rad;
        }
        bd.fixedRotation = def.fixedRotation;
        bd.bullet = def.bullet;
        bd.allowSleep = def.allowSleep;
        bd.linearVelocity = ToB2(def.velocity);
        bd.angularVelocity = def.angularVelocity * math::kDeg2Rad;
        bd.enabled = enabled;
        bd.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
        body->body = world.CreateBody(&bd);
        body->slot = bodies.size();
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    b2World world;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> delivering;
    std::vector<TouchingPair> rebuilt;  // cleared after the step that follows the rebuild
    ContactCollector collector;
    std::vector<std::unique_ptr<Body>> bodies;
    ParentCache cache;
    std::vector<b2Fixture*> query;
    std::vector<CircleCastHit> casts;
    std::uint32_t layersVersion = 0;
    // True while game code runs from Deliver; Step refuses to start then, because it would swap
    // and clear the lists being walked.
    bool inDelivery = false;
};

// ---------------------------------------------------------------------------------------------------
// Bodies and colliders

namespace physics_detail {

// Starts at the collider's own node and climbs, so a Rigidbody beside the collider wins over one
// further up. One that is being torn down is passed over, which lets DestroyRigidBody hand its
// colliders to the next one above.
Rigidbody* WorldAccess::NearestRigidbody(const Collider& c) {
    for (Node* n = c.node(); n; n = n->parent()) {
        for (const auto& b : n->behaviours()) {
            auto* rb = dynamic_cast<Rigidbody*>(b.get());
            if (rb && !rb->m_released) {
                return rb;
            }
        }
    }
    return nullptr;
}

// Expects that `c` has no fixture, since the pointer is overwritten at once; RebuildCollider
// destroys the old one first. When the shape is refused, too small or not finite, the collider
// stays on the body with a null fixture, and a later rebuild can still succeed.
void WorldAccess::BuildFixture(Body& body, Collider& c) {
    c.m_fixture = nullptr;
    ColliderShape shape;
    if (c.node()->IsDestroying() || !c.GetShape(shape)) {
        return;  // the collider logged why
    }
    // Bake the node's world scale and its place on the body into body-space geometry.
    Affine toWorld = c.node()->LocalToWorld();
    // Taken from Box2D, not from the node: geometry is relative to where the body is now, so the
    // body must already be at its node's place.
    b2Transform xf = body.body->GetTransform();
    auto toBody = [&](Vector2 p) {
        Vector3 w = toWorld.Apply(Vector3(p, 0.0f));
        return b2MulT(xf, b2Vec2(w.x, w.y));
    };

    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    if (shape.isCircle) {
        Vector3 s = c.node()->lossyScale();
        // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3)
        // gives 1.5. fabs keeps a mirrored node from giving a negative radius.
        circle.m_radius = shape.radius * std::max(std::fabs(s.x), std::fabs(s.y));
        circle.m_p = toBody(shape.center);
        if (!(circle.m_radius >= kMinRadius) || !std::isfinite(circle.m_radius) || !circle.m_p.IsValid()) {
            Log::Dev("circle collider on \"" + c.node()->name() + "\" has no size at its scale; left out");
            return;
        }
        def.shape = &circle;
    } else {
        b2Vec2 pts[ColliderShape::kMaxPoints];
        for (int i = 0; i < shape.pointCount; ++i) {
            pts[i] = toBody(shape.points[static_cast<std::size_t>(i)]);
            if (!pts[i].IsValid()) {
                Log::Dev("collider on \"" + c.node()->name() + "\" has a non-finite point; left out");
                return;
            }
        }
        b2Vec2 hull[ColliderShape::kMaxPoints];
        // A mirrored node turns the corners clockwise; the hull puts them back in
        // counter-clockwise order.
        int n = Hull(pts, shape.pointCount, hull);
        // Box2D asserts on polygons it cannot hull; a zero scale (a pop-in animation) lands here.
        if (n < 3 || std::fabs(Area(hull, n)) < kMinArea) {
            Log::Dev("collider on \"" + c.node()->name() + "\" has no area at its scale; left out");
            return;
        }
        polygon.Set(hull, n);
        def.shape = &polygon;
    }
    const ColliderDef& cd = c.m_def;
    def.friction = cd.friction;
    def.restitution = cd.restitution;
    def.restitutionThreshold = cd.restitutionThreshold;
    def.density = cd.density;
    def.isSensor = cd.isTrigger;
    c.m_filterLayer = ValidLayer(*c.node());
    def.filter = FilterFor(c.m_filterLayer);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.m_fixture = body.body->CreateFixture(&def);
}

// Clears the pointers held by the colliders and the Rigidbody before the record goes, so none is
// left pointing at freed memory. `body` is invalid afterwards; a caller that still needs its
// colliders must copy the list first, as DestroyRigidBody does.
void WorldAccess::DeleteBody(Body* body) {
    PhysicsWorld::Impl& impl = *body->world->m_impl;
    for (Collider* c : body->colliders) {
        c->m_fixture = nullptr;
        c->m_body = nullptr;
    }
    if (body->rigidbody) {
        body->rigidbody->m_body = nullptr;
    }
    impl.world.DestroyBody(body->body);
    std::size_t slot = body->slot;
    auto& list = impl.bodies;
    // Fills the gap with the last record in constant time. Removing slot 0 of [A, B, C] leaves [C,
    // B], and C's slot has to become 0, or its own removal would hit the wrong entry.
    if (slot + 1 != list.size()) {
        std::swap(list[slot], list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();  // frees `body`
}

// Brings one body up to date as it returns to the simulation, since SyncAll passes over disabled
// ones. A collider whose layer was marked -1 meanwhile gets a new filter here, because ValidLayer
// never returns -1.
void WorldAccess::SyncBody(Body& body) {
    Pose pose = PoseOf(*body.node, nullptr);
    bool rescaled = !(pose.scale == body.synced.scale);
    if (math::Finite(pose.position) && std::isfinite(pose.angle) &&
        (!(pose.position == body.synced.position) || pose.angle != body.synced.angle)) {
        body.body->SetTransform(ToB2(pose.position), pose.angle * math::kDeg2Rad);
    }
    body.synced = pose;
    for (Collider* c : body.colliders) {
        if (rescaled || !c->m_fixture) {
            RebuildCollider(*c);
        } else if (c->m_filterLayer != ValidLayer(*c->node())) {
            c->m_filterLayer = ValidLayer(*c->node());
            c->m_fixture->SetFilterData(FilterFor(c->m_filterLayer));
        }
    }
}

void WorldAccess::SetBodyEnabled(Body& body, bool enabled) {
    if (enabled == body.body->IsEnabled()) {
        return;
    }
    if (enabled) {
        SyncBody(body);  // it may have been moved while it was out
    }
    body.body->SetEnabled(enabled);
}

void WorldAccess::CreateRigidBody(PhysicsWorld& world, Rigidbody& rb) {
    if (rb.m_body) {
        return;
    }
    rb.m_world = &world;
    rb.m_body =
        world.m_impl->NewBody(&world, rb.node(), &rb, nullptr, rb.m_def, rb.m_def.simulated && rb.m_live);
    // Colliders on this node and below that belong to this body (not to a nearer Rigidbody) move onto it.
    std::vector<Collider*> colliders;
    // m_body has to be set by now: AttachCollider gives up on a Rigidbody that has no body yet.
    rb.node()->GetBehavioursInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) {
        if (c->m_live && c->m_body != rb.m_body && NearestRigidbody(*c) == &rb) {
            DetachCollider(*c);
            AttachCollider(world, *c);
        }
    }
}

void WorldAccess::DestroyRigidBody(Rigidbody& rb) {
    // Set before the colliders are attached again, or NearestRigidbody would pick this one once
    // more.
    rb.m_released = true;
    Body* body = rb.m_body;
    if (!body || !rb.m_world) {
        rb.m_body = nullptr;
        return;
    }
    PhysicsWorld& world = *rb.m_world;
    // A copy, because DeleteBody frees the record together with its list.
    std::vector<Collider*> colliders = body->colliders;
    DeleteBody(body);
    // Colliders that stay fall back to a Rigidbody above, or to a static body of their own.
    for (Collider* c : colliders) {
        if (c->m_live && !c->node()->IsDestroying()) {
            AttachCollider(world, *c);
        }
    }
}

// Puts the collider on the nearest Rigidbody's body, or on a new static body that it owns when
// there is none. An attached collider is left alone, so moving it to another body takes a detach
// first.
void WorldAccess::AttachCollider(PhysicsWorld& world, Collider& c) {
    if (c.m_body) {
        return;
    }
    c.m_world = &world;
    Body* target = nullptr;
    if (Rigidbody* rb = NearestRigidbody(c)) {
        if (!rb->m_body) {
            return;  // the Rigidbody takes this collider when its body is made
        }
        target = rb->m_body;
    } else {
        RigidbodyDef def;
        def.bodyType = RigidbodyType::Static;
        target = world.m_impl->NewBody(&world, c.node(), nullptr, &c, def, true);
    }
    target->colliders.push_back(&c);
    c.m_body = target;
    BuildFixture(*target, c);
}

void WorldAccess::DetachCollider(Collider& c) {
    Body* body = c.m_body;
    if (!body) {
        return;
    }
    if (c.m_fixture) {
        body->body->DestroyFixture(c.m_fixture);
        c.m_fixture = nullptr;
    }
    std::erase(body->colliders, &c);
    c.m_body = nullptr;
    // Comes last, since `body` is freed here.
    if (body->owner == &c) {
        DeleteBody(body);
    }
}

// Replaces the fixture while the collider keeps its body. Touching pairs are noted before the
// fixture is destroyed, because its contacts are destroyed with it.
void WorldAccess::RebuildCollider(Collider& c) {
    Body* body = c.m_body;
    if (!body) {
        return;
    }
    if (c.m_fixture) {
        // Remember who touches the old shape, so the new one does not report them as new contacts.
        auto& rebuilt = body->world->m_impl->rebuilt;
        for (b2ContactEdge* edge = body->body->GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            b2Fixture* fa = contact->GetFixtureA();
            b2Fixture* fb = contact->GetFixtureB();
            if (!contact->IsTouching() || (fa != c.m_fixture && fb != c.m_fixture)) {
                continue;
            }
            b2Fixture* other = fa == c.m_fixture ? fb : fa;
            rebuilt.push_back({&c, reinterpret_cast<Collider*>(other->GetUserData().pointer),
                               fa->IsSensor() || fb->IsSensor()});
        }
        body->body->DestroyFixture(c.m_fixture);
        c.m_fixture = nullptr;
    }
    // The shape is baked into body space: the body must first take its node's new place, or a
    // node moved since the last step gets its shape at the old place.
    if (!body->world->m_impl->world.IsLocked()) {
        // This can re-enter from SyncAll itself. It ends because SyncAll stores a body's new pose
        // and scale before it rebuilds the colliders, so the inner pass finds nothing left to
        // rebuild on that body.
        SyncAll(*body->world);
    }
    BuildFixture(*body, c);
}

// Picks up whatever was enabled before the world existed. Bodies come first: CreateRigidBody
// already gathers the colliders that belong to it, and the second loop attaches those that remain.
// The tree walk only fills lists, so bodies are made after it is over.
void WorldAccess::Adopt(PhysicsWorld& world) {
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    world.tree().ForEachBehaviour([&](Behaviour& b) {
        if (auto* rb = dynamic_cast<Rigidbody*>(&b)) {
            bodies.push_back(rb);
        } else if (auto* c = dynamic_cast<Collider*>(&b)) {
            colliders.push_back(c);
        }
    });
    for (Rigidbody* rb : bodies) {
        if (rb->m_live && !rb->m_body && !rb->m_released) {
            CreateRigidBody(world, *rb);
        }
    }
    for (Collider* c : colliders) {
        if (c->m_live && !c->m_body) {
            AttachCollider(world, *c);
        }
    }
}

// Cuts the pointers into the records before they are freed, so colliders and rigidbodies that
// outlive the world see a null body. The Box2D bodies go with the b2World.
void WorldAccess::ForgetAll(PhysicsWorld& world) {
    for (auto& body : world.m_impl->bodies) {
        for (Collider* c : body->colliders) {
            c->m_fixture = nullptr;
            c->m_body = nullptr;
        }
        if (body->rigidbody) {
            body->rigidbody->m_body = nullptr;
        }
    }
    world.m_impl->bodies.clear();
}

// Copies node changes onto the enabled bodies: pose, scale through a rebuild, and layer filters. A
// pose equal to `synced` causes no SetTransform. Nothing happens while Box2D is locked, as bodies
// cannot be moved or rebuilt then.
void WorldAccess::SyncAll(PhysicsWorld& world) {
    PhysicsWorld::Impl& impl = *world.m_impl;
    if (impl.world.IsLocked()) {
        return;
    }
    // A replaced layer table changes masks without changing node layers, so the version has to be
    // compared as well.
    bool refilter = impl.layersVersion != PhysicsLayers::version();
    impl.layersVersion = PhysicsLayers::version();
    impl.cache.Clear();
    for (std::size_t k = 0; k < impl.bodies.size(); ++k) {
        Body& body = *impl.bodies[k];
        if (body.node->IsDestroying() && body.body->IsEnabled()) {
            // Freed only at the end of the frame, but gone for the game now: later steps of this
            // frame must not bounce balls off it.
            body.body->SetEnabled(false);
        }
        if (!body.body->IsEnabled()) {
            if (refilter) {
                for (Collider* c : body.colliders) {
                    c->m_filterLayer = -1;  // refreshed when it comes back
                }
            }
            continue;  // brought up to date when it comes back
        }
        Pose pose = PoseOf(*body.node, &impl.cache);
        bool rescaled = !(pose.scale == body.synced.scale);
        if (!(pose.position == body.synced.position) || pose.angle != body.synced.angle) {
            if (math::Finite(pose.position) && std::isfinite(pose.angle)) {
                body.body->SetTransform(ToB2(pose.position), pose.angle * math::kDeg2Rad);
            }
        }
        body.synced = pose;
        for (std::size_t i = 0; i < body.colliders.size(); ++i) {
            Collider& c = *body.colliders[i];
            if (rescaled) {
                RebuildCollider(c);
                continue;
            }
            if (!c.m_fixture) {
                continue;
            }
            if (c.node()->IsDestroying()) {
                // The collider's node is going while the body's node stays, so just this fixture
                // leaves the simulation.
                body.body->DestroyFixture(c.m_fixture);
                c.m_fixture = nullptr;
                continue;
            }
            int layer = ValidLayer(*c.node());
            if (refilter || layer != c.m_filterLayer) {
                c.m_filterLayer = layer;
                c.m_fixture->SetFilterData(FilterFor(layer));
            }
        }
    }
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------------------
// The world

PhysicsWorld::PhysicsWorld(SceneTree& tree) : m_tree(tree), m_impl(std::make_unique<Impl>()) {
    EnlistIn(tree.slots());
    m_impl->layersVersion = PhysicsLayers::version();
    Worlds().push_back(this);
    WorldAccess::Adopt(*this);
}

PhysicsWorld::~PhysicsWorld() {
    WorldAccess::ForgetAll(*this);
    std::erase(Worlds(), this);
}

// Searches from the newest, so with two worlds on one tree the later one wins. A null tree matches
// none.
PhysicsWorld* PhysicsWorld::Of(const SceneTree* tree) {
    auto& worlds = Worlds();
    for (auto it = worlds.rbegin(); it != worlds.rend(); ++it) {
        if (&(*it)->m_tree == tree) {
            return *it;
        }
    }
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return Of(SceneTree::Current());
}

void PhysicsWorld::AttachTo(FrameLoop& loop) {
    // The hook holds a Ref, so it turns into a no-op once the world is gone instead of calling a
    // dead object.
    loop.AddPhysicsHook([self = Ref<PhysicsWorld>(this)] {
        if (PhysicsWorld* world = self.Get()) {
            world->Step();
        }
    });
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(m_impl->bodies.size());
}

int PhysicsWorld::contactCount() const {
    return m_impl->world.GetContactCount();
}

void PhysicsWorld::Step() {
    Step(Time::fixedDeltaTime());
}

void PhysicsWorld::SyncTransforms() {
    WorldAccess::SyncAll(*this);
}

// Runs sync, solve, write-back and delivery in that order. Delivery is last so that handlers see
// nodes at their new places, and what a handler does to a node is not overwritten by the
// write-back. A zero, negative or non-finite step does nothing.
void PhysicsWorld::Step(float seconds) {
    Impl& impl = *m_impl;
    if (impl.inDelivery || impl.world.IsLocked()) {
        Log::Error("physics step requested from inside a contact callback; ignored");
        return;
    }
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        return;
    }
    SyncTransforms();
    impl.world.Step(seconds, velocityIterations, positionIterations);
    // A remembered pair that did not touch again in this step must not hide a real contact later.
    impl.rebuilt.clear();

    // Moving bodies give their places back to their nodes.
    impl.cache.Clear();
    for (std::size_t k = 0; k < impl.bodies.size(); ++k) {
        Body& body = *impl.bodies[k];
        b2Body* b = body.body;
        if (!body.rigidbody || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) {
            continue;
        }
        if (b->GetType() == b2_kinematicBody && b->GetLinearVelocity() == b2Vec2_zero &&
            b->GetAngularVelocity() == 0.0f) {
            continue;
        }
        Node& node = *body.node;
        Vector3 local = node.localPosition();
        b2Vec2 p = b->GetPosition();
        float parentAngle = 0.0f;
        if (const Node* parent = node.parent()) {
            // FIXME: a body under another moving body's node sees that parent's pose from before the step.
            auto& e = impl.cache.Get(parent);
            if (!e.hasInverse) {
                e.inverse = e.world.Inverse();
                e.hasInverse = true;
            }
            // The inverse needs a full world point, so the node's current world z is supplied;
            // only x and y of the result are written, and local z is kept.
            float worldZ = e.world.Apply(local).z;
            Vector3 next = e.inverse.Apply(Vector3(p.x, p.y, worldZ));
            node.SetLocalPosition(Vector3(next.x, next.y, local.z));
            parentAngle = e.angle;
        } else {
            node.SetLocalPosition(Vector3(p.x, p.y, local.z));
        }
        if (!b->IsFixedRotation()) {
            Vector3 euler = node.localEulerAngles();
            // World angle minus the parent's: a body at 50 under a parent at 20 gives 30. A body
            // with fixed rotation leaves the node's angle alone.
            euler.z = b->GetAngle() * math::kRad2Deg - parentAngle;
            node.SetLocalEulerAngles(euler);
        }
        // Compare against the node's own pose next step, so rounding never reads as a move.
        Pose pose = PoseOf(node, &impl.cache);
        body.synced.position = pose.position;
        body.synced.angle = pose.angle;
    }

    Deliver();
}

// ---------------------------------------------------------------------------------------------------
// Contact delivery

namespace {

// Calls `fn` on each enabled behaviour of `node` while the node and both colliders live.
template <class Fn>
void SendToNode(Node* node, const Ref<Collider>& self, const Ref<Collider>& other, Fn&& fn) {
    // A handler may destroy the node or either collider, or change the list of behaviours, so
    // everything is looked up again on each round and the loop goes by index, not by iterator.
    Ref<Node> ref(node);
    for (std::size_t i = 0;; ++i) {
        Node* n = ref.Get();
        if (!n || n->IsDestroying() || !self.Get() || !other.Get()) {
            return;
        }
        const auto& list = n->behaviours();
        if (i >= list.size()) {
            return;
        }
        Behaviour* b = list[i].get();
        if (b->isActiveAndEnabled()) {
            fn(*b);
        }
    }
}

// The collider's node, then its Rigidbody's node when that is another one.
template <class Fn>
void SendToSide(const Ref<Collider>& self, const Ref<Collider>& other, Fn&& fn) {
    Collider* me = self.Get();
    if (!me || !other.Get() || !me->node() || me->node()->IsDestroying()) {
        return;
    }
    Rigidbody* rb = me->attachedRigidbody();
    // Worked out before the first send, since a handler there could destroy the collider or move
    // it to another body.
    Ref<Node> bodyNode(rb && rb->node() != me->node() ? rb->node() : nullptr);
    SendToNode(me->node(), self, other, fn);
    if (Node* n = bodyNode.Get()) {
        SendToNode(n, self, other, fn);
    }
}

Vector2 VelocityOf(const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->velocity() : Vector2{};
}

void DeliverCollision(const Ref<Collider>& self, const Ref<Collider>& other, const ContactEvent& e,
                      Vector2 normal) {
    Collider* me = self.Get();
    Collider* them = other.Get();
    if (!me || !them) {
        return;
    }
    Collision c;
    c.collider = them;
    c.rigidbody = them->attachedRigidbody();
    c.node = them->node();
    c.ownCollider = me;
    c.point = e.point;
    c.normal = normal;
    c.otherVelocity = VelocityOf(*them);
    c.pointCount = e.pointCount;
    SendToSide(self, other, [&](Behaviour& b) { b.OnCollisionEnter(c); });
}

void DeliverTrigger(const Ref<Collider>& self, const Ref<Collider>& other) {
    // SendToNode checks `other` before each call, so the dereference never meets null.
    SendToSide(self, other, [&](Behaviour& b) { b.OnTriggerEnter(*other.Get()); });
}

}  // namespace

void PhysicsWorld::Deliver() {
    Impl& impl = *m_impl;
    // Exchanges the contents while the collector keeps writing to `events`; both buffers keep
    // their capacity for the next step.
    std::swap(impl.events, impl.delivering);
    impl.inDelivery = true;
    for (std::size_t k = 0; k < impl.delivering.size(); ++k) {
        const ContactEvent& e = impl.delivering[k];
        if (e.sensor) {
            DeliverTrigger(e.a, e.b);
            DeliverTrigger(e.b, e.a);
        } else {
            // Box2D's normal points from A to B, while a Collision wants it from the other
            // collider toward its own side. With A left of B it is (1, 0), so A gets (-1, 0) and B
            // gets (1, 0).
            DeliverCollision(e.a, e.b, e, -e.normal);
            DeliverCollision(e.b, e.a, e, e.normal);
        }
    }
    impl.inDelivery = false;
    impl.delivering.clear();
}

// ---------------------------------------------------------------------------------------------------
// Circle casts

namespace {

struct CastInput {
    b2Vec2 start;
    b2Vec2 translation;
    Vector2 direction;
    float distance = 0.0f;
    float radius = 0.0f;
};

// The hit of a sweep against one fixture; false when it misses or only leaves a shape it touches.
bool CastFixture(const CastInput& in, b2Fixture* fixture, CircleCastHit& hit) {
    const b2Shape* shape = fixture->GetShape();
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    b2Vec2 dir = ToB2(in.direction);
    float lambda = 0.0f;
    b2Vec2 normal;
    b2Vec2 point;
    if (shape->GetType() == b2Shape::e_circle) {
        // Solved exactly: Box2D's sweep stops a skin's width inside circles.
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        b2Vec2 centre = b2Mul(xf, circle->m_p);
        float reach = circle->m_radius + in.radius;
        b2Vec2 m = in.start - centre;
        float c = b2Dot(m, m) - reach * reach;
        if (c <= 0.0f) {
            float len = m.Length();
            // At the same centre no direction can be derived, so the normal opposes the sweep and
            // the hit counts; otherwise a sweep that moves away or along the surface is no hit.
            normal = len > b2_epsilon ? (1.0f / len) * m : -dir;
            if (b2Dot(normal, dir) >= 0.0f && len > b2_epsilon) {
                return false;
            }
            lambda = 0.0f;
        } else {
            // Solves |m + t * translation| = reach for the smaller t. From (0,0) along (10,0) with
            // radius 0.5 against radius 1 at (5,0): reach 1.5, c = 22.75, a = 100, b = -50, disc =
            // 225, so lambda = (50 - 15) / 100 = 0.35 and the centre stops at (3.5, 0).
            float a = b2Dot(in.translation, in.translation);
            float b = b2Dot(m, in.translation);
            float disc = b * b - a * c;
            if (a <= 0.0f || b >= 0.0f || disc < 0.0f) {
                return false;
            }
            lambda = (-b - std::sqrt(disc)) / a;
            if (lambda > 1.0f) {
                return false;
            }
            normal = (1.0f / reach) * (in.start + lambda * in.translation - centre);
            normal.Normalize();
        }
        point = centre + circle->m_radius * normal;
    } else {
        b2CircleShape probe;
        probe.m_radius = in.radius;
        b2ShapeCastInput input;
        // The fixture is proxy A and stays still while the probe, proxy B, moves, so the normal
        // points from the shape toward the probe. Index 0 is enough because a polygon has a single
        // child.
        input.proxyA.Set(shape, 0);
        input.proxyB.Set(&probe, 0);
        input.transformA = xf;
        input.transformB.Set(in.start, 0.0f);
        input.translationB = in.translation;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &input)) {
            return false;
        }
        lambda = out.lambda;
        normal = out.normal;
        // A real normal has length 1, so this test means that none was found.
        if (normal.LengthSquared() < 0.5f) {
            // The centre starts inside the shape.
            normal = -dir;
            point = in.start;
        } else {
            if (lambda <= 0.0f && b2Dot(normal, dir) >= 0.0f) {
                return false;  // touching at the start and leaving: the reflection case
            }
            // Box2D reports the point on the polygon's collision skin; give the true surface.
            point = out.point - b2_polygonRadius * normal;
        }
    }
    hit.fraction = lambda;
    hit.distance = lambda * in.distance;
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    hit.centroid = FromB2(in.start + lambda * in.translation);
    hit.collider = reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
    return true;
}

}  // namespace

// Fills `out` with the hits, nearest first, and returns their number. `out` is emptied even when
// the input is refused or the world is locked. Syncing first lets the cast see nodes moved since
// the last step.
int PhysicsWorld::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                LayerMask layerMask, std::vector<CircleCastHit>& out,
                                QueryTriggers triggers) {
    out.clear();
    Impl& impl = *m_impl;
    if (impl.world.IsLocked()) {
        return 0;
    }
    Vector2 dir = direction.Normalized();
    if (!math::Finite(origin) || !math::Finite(dir) || (dir.x == 0.0f && dir.y == 0.0f)) {
        return 0;
    }
    SyncTransforms();
    CastInput in;
    in.direction = dir;
    // NaN and negative distances sweep nothing; an infinite one is cut to the longest sweep.
    in.distance =
        (std::isfinite(distance) || distance > 0.0f) ? std::clamp(distance, 0.0f, kMaxCastDistance) : 0.0f;
    in.radius = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
    in.start = ToB2(origin);
    in.translation = in.distance * ToB2(dir);

    b2Vec2 end = in.start + in.translation;
    b2AABB box;
    // The slop keeps a shape that is only just touched from being missed. The box merely gives
    // candidates; CastFixture decides.
    float margin = in.radius + b2_linearSlop;
    box.lowerBound = b2Min(in.start, end) - b2Vec2(margin, margin);
    box.upperBound = b2Max(in.start, end) + b2Vec2(margin, margin);
    impl.query.clear();
    FixtureQuery query(impl.query, layerMask, triggers == QueryTriggers::Collide);
    impl.world.QueryAABB(&query, box);

    for (b2Fixture* f : impl.query) {
        CircleCastHit hit;
        if (CastFixture(in, f, hit)) {
            out.push_back(hit);
        }
    }
    // Stable, so equal fractions keep Box2D's (repeatable) order; insertion sort needs no buffer,
    // so an aim sweep allocates nothing once `out` has grown (hits are few).
    for (std::size_t i = 1; i < out.size(); ++i) {
        CircleCastHit hit = out[i];
        std::size_t j = i;
        // Strictly less keeps equal hits in place: 0.5, 0.2, 0.5 becomes 0.2 and then the two 0.5
        // in their first order.
        while (j > 0 && hit.fraction < out[j - 1].fraction) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = hit;
    }
    return static_cast<int>(out.size());
}

std::optional<CircleCastHit> PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction,
                                                      float distance, LayerMask layerMask,
                                                      QueryTriggers triggers) {
    if (CircleCastAll(origin, radius, direction, distance, layerMask, m_impl->casts, triggers) == 0) {
        return std::nullopt;
    }
    return m_impl->casts.front();
}

}  // namespace engine
