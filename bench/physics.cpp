// Steps per second of the physics layer against bare Box2D on the same scene: 300 balls at
// constant speed in an 11 x 13 field of static boxes inside walls, 10 s at 0.02 s steps.
#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "tables/PhysicsTable.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBalls = 300;
constexpr int kColumns = 11;
constexpr int kRows = 13;
constexpr int kFreeRows = 5;  // empty rows under the field where the balls start
constexpr float kPitch = 0.65f;
// Boxes leave gaps of 0.02 between them, far less than a ball's diameter of 0.24, so the balls
// stay in the free rows and bounce off the lowest row of boxes.
constexpr float kBox = 0.63f;
constexpr float kBallRadius = 0.12f;
constexpr float kSpeed = 15.0f;
constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 500;  // 10 simulated seconds

constexpr float kWidth = kColumns * kPitch;
constexpr float kHeight = (kRows + kFreeRows) * kPitch;

struct Placement {
    float x, y, w, h;
};

// Left, right, bottom and top wall, each 0.5 thick with its inner face on the field's edge: the
// left one is centred at x = -0.25 and spans -0.5 to 0. Each is longer than its side by one
// thickness at both ends, so the corners overlap and leave no opening.
std::vector<Placement> Walls() {
    float t = 0.5f;
    return {{-t / 2, kHeight / 2, t, kHeight + 2 * t},
            {kWidth + t / 2, kHeight / 2, t, kHeight + 2 * t},
            {kWidth / 2, -t / 2, kWidth + 2 * t, t},
            {kWidth / 2, kHeight + t / 2, kWidth + 2 * t, t}};
}

std::vector<Placement> Boxes() {
    std::vector<Placement> out;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            // Adding 0.5 gives the centre of the cell. The lowest row is centred at y = 5.5 * 0.65
            // = 3.575, so its underside is at 3.26.
            out.push_back({(x + 0.5f) * kPitch, (kFreeRows + y + 0.5f) * kPitch, kBox, kBox});
        }
    }
    return out;
}

struct BallStart {
    float x, y, vx, vy;
};

std::vector<BallStart> Balls() {
    // The fixed seed gives both scenes the same balls on every run. The order of the Range calls
    // is part of that: changing it changes the whole set.
    engine::Rng rng(7);
    std::vector<BallStart> out;
    for (int k = 0; k < kBalls; ++k) {
        float a = rng.Range(0.2f, 2.94f);  // upward, never flat
        // The 0.3 margin exceeds the ball radius of 0.12, so no ball starts inside a wall or a
        // box. Balls may start overlapping each other.
        out.push_back({rng.Range(0.3f, kWidth - 0.3f), rng.Range(0.3f, kFreeRows * kPitch - 0.3f),
                       kSpeed * std::cos(a), kSpeed * std::sin(a)});
    }
    return out;
}

// The scene through our layer: nodes, behaviours, layers and contact delivery.
struct LayerScene {
    LayerScene() {
        engine::Time::Reset();
        PhysicsTable::UseDefaults();
        int wall = engine::PhysicsLayers::NameToLayer("wall");
        int block = engine::PhysicsLayers::NameToLayer("block");
        int ball = engine::PhysicsLayers::NameToLayer("ball");
        auto addBox = [&](const Placement& p, int layer, engine::Node* parent) {
            engine::Node* n = tree.CreateNode("box", parent);
            n->SetLocalPosition({p.x, p.y, 0.0f});
            n->SetLayer(layer);
            engine::BoxColliderDef def;
            def.size = {p.w, p.h};
            n->AddBehaviour<engine::BoxCollider>(def);
        };
        engine::Node* field = tree.CreateNode("field");
        for (const auto& p : Walls()) {
            addBox(p, wall, field);
        }
        for (const auto& p : Boxes()) {
            addBox(p, block, field);
        }
        engine::Node* root = tree.CreateNode("balls", field);
        for (const auto& b : Balls()) {
            engine::Node* n = tree.CreateNode("ball", root);
            n->SetLocalPosition({b.x, b.y, 0.0f});
            n->SetLayer(ball);
            engine::RigidbodyDef def;
            def.fixedRotation = true;
            def.velocity = {b.vx, b.vy};
            n->AddBehaviour<engine::Rigidbody>(def);
            engine::CircleColliderDef circle;
            circle.radius = kBallRadius;
            n->AddBehaviour<engine::CircleCollider>(circle);
        }
    }
    void Run(int steps) {
        for (int k = 0; k < steps; ++k) {
            // Steps the physics world directly, without a frame loop, so no per-frame work enters
            // the timing.
            world.Step(kStep);
        }
    }
    int Contacts() const { return world.contactCount(); }
    engine::SceneTree tree;
    // Must stay below tree: members are built in declaration order, and the world takes the tree.
    // Both exist before the constructor body adds the colliders.
    engine::PhysicsWorld world{tree};
};

// The same bodies straight in Box2D.
struct BareScene {
    // No gravity, no friction and a restitution of 1 keep the balls at constant speed.
    BareScene() : world(b2Vec2(0.0f, 0.0f)) {
        // One static body per box, as the layer makes them.
        auto addBox = [&](const Placement& p, uint16 category) {
            b2BodyDef bd;
            bd.position.Set(p.x, p.y);
            b2Body* body = world.CreateBody(&bd);
            b2PolygonShape shape;
            // SetAsBox takes half extents, while a Placement holds full sizes.
            shape.SetAsBox(p.w / 2, p.h / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0.0f;
            fd.restitution = 1.0f;
            // Box2D does not bounce contacts that close more slowly than this threshold. A low
            // value lets a ball that meets a wall at a shallow angle still rebound instead of
            // sliding along it.
            fd.restitutionThreshold = 0.01f;
            fd.filter.categoryBits = category;
            body->CreateFixture(&fd);
        };
        for (const auto& p : Walls()) {
            addBox(p, 1u << 4);
        }
        for (const auto& p : Boxes()) {
            addBox(p, 1u << 3);
        }
        for (const auto& b : Balls()) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(b.x, b.y);
            bd.linearVelocity.Set(b.vx, b.vy);
            bd.fixedRotation = true;
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = kBallRadius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.0f;
            fd.friction = 0.0f;
            fd.restitution = 1.0f;
            fd.restitutionThreshold = 0.01f;
            fd.filter.categoryBits = 1u << 1;
            // Clears bits 1 and 2 from the mask. Balls are in category bit 1, so they pass through
            // each other, but they still hit boxes (bit 3) and walls (bit 4).
            fd.filter.maskBits = static_cast<uint16>(~(1u << 1) & ~(1u << 2));
            body->CreateFixture(&fd);
        }
    }
    void Run(int steps) {
        for (int k = 0; k < steps; ++k) {
            // 8 velocity and 3 position iterations per step; the solver's cost depends on both, so
            // changing them shifts the comparison with the layer.
            world.Step(kStep, 8, 3);
        }
    }
    int Contacts() const { return world.GetContactCount(); }
    b2World world;
};

template <class Scene>
void RunScene(benchmark::State& state) {
    // Built once, outside the timed loop. Each iteration carries on from where the last one left
    // the balls, so set-up cost is not measured.
    Scene scene;
    for (auto _ : state) {
        scene.Run(kStepsPerRun);
    }
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStepsPerRun,
                                                       benchmark::Counter::kIsRate);
    // A snapshot taken after the last step, not a sum over the run.
    state.counters["contacts"] = scene.Contacts();  // the two scenes should stay alike
}

void BM_PhysicsLayer(benchmark::State& state) {
    RunScene<LayerScene>(state);
}
void BM_BareBox2D(benchmark::State& state) {
    RunScene<BareScene>(state);
}

// Both scenes in turn within each iteration, so the ratio compares like with like.
void BM_LayerOverBare(benchmark::State& state) {
    LayerScene layer;
    BareScene bare;
    double layerSeconds = 0.0;
    double bareSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    // The middle time stamp ends the bare run and starts the layer's, so nothing falls between the
    // two measurements. Times are summed over all iterations before dividing, so the ratio
    // compares totals: 0.10 s for the layer against 0.08 s bare gives 1.25.
    for (auto _ : state) {
        auto t0 = Clock::now();
        bare.Run(kStepsPerRun);
        auto t1 = Clock::now();
        layer.Run(kStepsPerRun);
        auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        layerSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double steps = static_cast<double>(state.iterations()) * kStepsPerRun;
    state.counters["layer_steps_per_s"] = steps / layerSeconds;
    state.counters["bare_steps_per_s"] = steps / bareSeconds;
    state.counters["layer_over_bare"] = layerSeconds / bareSeconds;  // target: at most 1.3
}

}  // namespace

// The time shown per iteration covers 500 steps, and in the last benchmark 500 steps of each
// scene, so its time is not comparable with the other two; its counters are.
BENCHMARK(BM_PhysicsLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerOverBare)->Unit(benchmark::kMillisecond);
