#pragma once

#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

// A table shaped like a game's: balls that pass through each other and meet everything else.
inline constexpr std::string_view kTestLayers = R"({
  "layers": ["Default", "ball", "ballSplash", "block", "wall", "end"],
  "collisions": {
    "Default": ["Default", "ball", "ballSplash", "block", "wall", "end"],
    "ball": ["Default", "block", "wall", "end"],
    "ballSplash": ["Default", "block", "wall", "end"],
    "block": ["Default", "ball", "ballSplash", "block", "wall", "end"],
    "wall": ["Default", "ball", "ballSplash", "block", "wall", "end"],
    "end": ["Default", "ball", "ballSplash", "block", "wall", "end"]
  },
  "fixedDeltaTime": 0.02
})";

// Makes the test table the built-in one and installs it.
inline void UseTestLayers() {
    engine::PhysicsLayers::SetSource(kTestLayers, "");
    engine::PhysicsLayers::UseDefaults();
}

constexpr float kStep = 0.02f;

// Records what a node is told about contacts.
struct ContactProbe : engine::Behaviour {
    struct Hit {
        std::string other;
        std::string tag;
        int layer = 0;
        engine::Vector2 point;
        engine::Vector2 normal;
        engine::Vector2 ownVelocity;  // this node's body velocity, read inside the callback
        engine::Vector2 otherVelocity;
    };
    std::vector<Hit> collisions;
    std::vector<std::string> triggers;
    std::function<void(const engine::Collision&)> onCollision;

    void OnCollisionEnter(const engine::Collision& c) override {
        Hit h;
        h.other = c.node->name();
        h.tag = c.tag();
        h.layer = c.layer();
        h.point = c.point;
        h.normal = c.normal;
        if (auto* rb = node()->GetBehaviour<engine::Rigidbody>()) {
            h.ownVelocity = rb->velocity();
        }
        h.otherVelocity = c.otherVelocity;
        collisions.push_back(h);
        if (onCollision) {
            onCollision(c);  // may destroy this probe: nothing after it
        }
    }
    void OnTriggerEnter(engine::Collider& other) override { triggers.push_back(other.node()->name()); }
};

// A tree, its frame loop and its physics world, stepped at the fixed step.
struct Scene {
    Scene() { physics.AttachTo(w.loop); }

    void Steps(int n) { w.Step(n, kStep); }

    static int Layer(const char* name) { return engine::PhysicsLayers::NameToLayer(name); }

    // A static box with no Rigidbody (a collider's own body).
    engine::Node* Box(std::string name, engine::Vector2 at, engine::Vector2 size, const char* layer = "wall",
                      engine::Node* parent = nullptr) {
        engine::Node* n = w.Make(std::move(name), parent);
        n->SetLocalPosition(engine::Vector3(at, 0.0f));
        n->SetLayer(Layer(layer));
        n->SetTag(n->name());
        engine::BoxColliderDef def;
        def.size = size;
        n->AddBehaviour<engine::BoxCollider>(def);
        n->AddBehaviour<ContactProbe>();
        return n;
    }

    engine::Node* Ball(std::string name, engine::Vector2 at, engine::Vector2 velocity,
                       const char* layer = "ball", float radius = 0.11f, engine::Node* parent = nullptr) {
        engine::Node* n = w.Make(std::move(name), parent);
        n->SetLocalPosition(engine::Vector3(at, 0.0f));
        n->SetLayer(Layer(layer));
        engine::RigidbodyDef body;
        body.fixedRotation = true;
        body.velocity = velocity;
        n->AddBehaviour<engine::Rigidbody>(body);
        engine::CircleColliderDef def;
        def.radius = radius;
        n->AddBehaviour<engine::CircleCollider>(def);
        n->AddBehaviour<ContactProbe>();
        return n;
    }

    static ContactProbe& Probe(engine::Node* n) { return *n->GetBehaviour<ContactProbe>(); }
    static engine::Rigidbody& Body(engine::Node* n) { return *n->GetBehaviour<engine::Rigidbody>(); }

    struct Layers {
        Layers() { UseTestLayers(); }
    } layers;  // before the world, so every test starts from the test table
    testing_support::TestWorld w;
    engine::PhysicsWorld physics{w.tree};
};

}  // namespace physics_test
