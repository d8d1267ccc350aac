/*
 * Checks how physics bodies and colliders keep in step with the node tree: switching them off and
 * on, moving nodes and bodies, attaching colliders to a Rigidbody, refusing bad shapes and
 * repeating a run exactly. Most tests build a Scene, advance it with Steps and read positions and
 * recorded collisions back from the nodes. A step lasts 0.02 s, so expected positions are speed
 * times step count times 0.02.
 */
#include "tests/engine/physics/PhysicsTestScene.h"

#include "engine/core/Log.h"
#include "engine/physics/PolygonCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using physics_test::Scene;

TEST(PhysicsActivation, SwitchedOffShapesAreNotTouchedUntilSwitchedBackOn) {
    struct Case {
        const char* name;
        std::function<void(Node* wall, bool on)> apply;
    };
    const Case cases[] = {
        {"node inactive", [](Node* wall, bool on) { wall->SetActive(on); }},
        {"collider disabled", [](Node* wall, bool on) { wall->GetBehaviour<Collider>()->SetEnabled(on); }},
        {"body not simulated",
         [](Node* wall, bool on) { wall->GetBehaviour<Rigidbody>()->SetSimulated(on); }},
        {"parent inactive", [](Node* wall, bool on) { wall->parent()->SetActive(on); }},
    };
    for (const Case& c : cases) {
        Scene s;
        // The extra parent gives the last case something to switch off without touching the wall
        // itself.
        Node* holder = s.w.Make("holder");
        Node* wall = s.Box("wall", {2.0f, 0.0f}, {0.5f, 10.0f}, "wall", holder);
        RigidbodyDef def;
        def.bodyType = RigidbodyType::Static;
        wall->AddBehaviour<Rigidbody>(def);
        Node* ball = s.Ball("ball", {0.0f, 0.0f}, {5.0f, 0.0f});
        LayerMask walls = PhysicsLayers::GetMask({"wall"});

        c.apply(wall, false);
        // At y = 3 the sweep is clear of the ball's path but still level with the wall, which
        // reaches from -5 to 5.
        EXPECT_FALSE(s.physics.CircleCast({0.0f, 3.0f}, 0.1f, {1.0f, 0.0f}, 5.0f, walls)) << c.name;
        s.Steps(30);  // the ball passes where the wall was
        EXPECT_TRUE(Scene::Probe(ball).collisions.empty()) << c.name;
        // Thirty steps at speed 5 cover 3 units, past the wall's far face at 2.25.
        EXPECT_GT(ball->position().x, 2.5f) << c.name;

        c.apply(wall, true);
        EXPECT_TRUE(s.physics.CircleCast({0.0f, 3.0f}, 0.1f, {1.0f, 0.0f}, 5.0f, walls)) << c.name;
        Scene::Body(ball).SetVelocity({-5.0f, 0.0f});
        Scene::Body(ball).SetPosition({0.0f, 0.0f});
        Scene::Body(ball).SetVelocity({5.0f, 0.0f});
        s.Steps(30);
        EXPECT_EQ(Scene::Probe(ball).collisions.size(), 1u) << c.name;
        // The near face is at 1.75, so of the 3 units travelled at least 1.25 lead back, and the
        // ball ends at 0.5 or less.
        EXPECT_LT(ball->position().x, 1.5f) << c.name;
    }
}

TEST(PhysicsActivation, InactiveBallHoldsStillAndResumesWithItsVelocity) {
    Scene s;
    s.Box("wall", {3.0f, 0.0f}, {0.5f, 10.0f});
    Node* ball = s.Ball("ball", {0.0f, 0.0f}, {5.0f, 0.0f});
    s.Steps(10);
    float x = ball->position().x;
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    ball->SetActive(false);
    // An active ball would cover 4 units in this time and reach the wall's face at 2.75. The exact
    // comparison below demands that the node does not move at all.
    s.Steps(40);
    EXPECT_EQ(ball->position().x, x);
    EXPECT_FALSE(Scene::Body(ball).IsInSimulation());
    ball->SetActive(true);
    s.Steps(40);
    EXPECT_EQ(Scene::Probe(ball).collisions.size(), 1u);
    EXPECT_NEAR(Scene::Body(ball).velocity().x, -5.0f, 1e-3f);
}

TEST(PhysicsSync, NodesAndBodiesFollowEachOther) {
    Scene s;
    // A static wall moved between steps is hit where it now stands.
    Node* wall = s.Box("wall", {3.0f, 0.0f}, {0.5f, 10.0f});
    Node* ball = s.Ball("ball", {0.0f, 0.0f}, {5.0f, 0.0f});
    // Runs physics with the wall at its first place, so that the later move has to be picked up.
    s.Steps(2);
    wall->SetLocalPosition({1.5f, 0.0f, 0.0f});
    s.Steps(20);
    ASSERT_EQ(Scene::Probe(ball).collisions.size(), 1u);
    // The wall is 0.5 wide and now centred on 1.5, so its near face is at 1.25.
    EXPECT_NEAR(Scene::Probe(ball).collisions[0].point.x, 1.25f, 0.02f);

    // A dynamic body under a moved, scaled parent writes world motion back as local motion.
    Node* field = s.w.Make("field");
    field->SetLocalPosition({0.0f, 10.0f, 0.0f});
    field->SetLocalScale({2.0f, 2.0f, 1.0f});
    Node* child = s.Ball("child", {1.0f, 0.0f}, {2.0f, 0.0f}, "ball", 0.1f, field);  // world (2, 10)
    child->SetLocalPosition({1.0f, 0.0f, 7.0f});
    s.Steps(25);  // 0.5 s
    // Speed 2 for 0.5 s takes the child one world unit, from 2 to 3. Divided by the parent's scale
    // of 2, that is 1.5 in local units.
    EXPECT_NEAR(child->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(child->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(child->localPosition().x, 1.5f, 1e-4f);
    EXPECT_EQ(child->localPosition().z, 7.0f);  // depth is the node's own

    // Moving a dynamic node teleports its body, velocity kept; a kinematic body carries its node.
    child->SetPosition({-3.0f, 10.0f, 7.0f});
    s.Steps(1);
    EXPECT_NEAR(Scene::Body(child).position().x, -3.0f + 2.0f * 0.02f, 1e-4f);
    Node* mover = s.w.Make("mover");
    RigidbodyDef kin;
    kin.bodyType = RigidbodyType::Kinematic;
    kin.velocity = {0.0f, -1.0f};
    mover->AddBehaviour<Rigidbody>(kin);
    s.Steps(50);
    EXPECT_NEAR(mover->position().y, -1.0f, 1e-4f);
}

TEST(PhysicsBodies, CollidersFindTheirBodyWhateverTheOrder) {
    testing_support::TestWorld w;
    physics_test::UseTestLayers();
    // Made before the world exists, collider before its Rigidbody.
    Node* ball = w.Make("ball");
    ball->AddBehaviour<CircleCollider>();
    Rigidbody* rb = ball->AddBehaviour<Rigidbody>();
    Node* child = ball->CreateChild("part");
    auto* part = child->AddBehaviour<BoxCollider>();
    Node* wall = w.Make("wall");
    auto* wallCollider = wall->AddBehaviour<BoxCollider>();

    // The world comes after the nodes and has to find the colliders already in the tree. A Scene
    // would not do here, as it brings its own physics world before any node is made.
    PhysicsWorld physics(w.tree);
    EXPECT_EQ(physics.bodyCount(), 2);  // the ball's, and the wall's own static body
    EXPECT_EQ(ball->GetBehaviour<CircleCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(part->attachedRigidbody(), rb);
    EXPECT_EQ(wallCollider->attachedRigidbody(), nullptr);
    EXPECT_TRUE(wallCollider->IsInSimulation());

    // Without its Rigidbody the ball's colliders stand on their own static bodies.
    rb->Destroy();
    // The removal is checked after a step. The circle, the part and the wall then have one body
    // each, which makes three.
    w.Step(1, 0.02f);
    EXPECT_EQ(physics.bodyCount(), 3);
    EXPECT_EQ(part->attachedRigidbody(), nullptr);
    EXPECT_TRUE(part->IsInSimulation());
}

TEST(PhysicsBodies, BadShapesAreLoggedAndLeftOut) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        bool valid;
        // Null means that nothing may be logged.
        const char* log;
    };
    std::vector<Vector2> round;
    for (int k = 0; k < 12; ++k) {
        // Steps of 30 degrees (pi / 6) round the unit circle.
        float a = k * 0.5235988f;
        round.push_back({std::cos(a), std::sin(a)});
    }
    // Three points on one line enclose no area, so they are refused just as two points are. In the
    // concave shape (1, 0.5) lies inside the hull of the other four, so what remains is the full
    // square.
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}, false, "3 points"},
        {"on one line", {{0, 0}, {1, 0}, {2, 0}}, false, "3 points"},
        {"concave", {{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}}, true, "convex hull"},
        {"twelve points", round, true, "thinned"},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, nullptr},
    };
    for (const Case& c : cases) {
        Scene s;
        // Has to exist before AddBehaviour, because the shape is judged and the message logged
        // during that call.
        LogCapture log;
        Node* n = s.w.Make("shape");
        PolygonColliderDef def;
        def.points = c.points;
        auto* poly = n->AddBehaviour<PolygonCollider>(def);
        EXPECT_EQ(poly->IsInSimulation(), c.valid) << c.name;
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.name << ": " << log.Text();
        } else {
            EXPECT_EQ(log.Lines(), 0) << c.name << ": " << log.Text();
        }
    }
    Scene s;
    LogCapture log;
    BoxColliderDef flat;
    flat.size = {1.0f, 0.0f};
    EXPECT_FALSE(s.w.Make("flat")->AddBehaviour<BoxCollider>(flat)->IsInSimulation());
    CircleColliderDef dot;
    dot.radius = -1.0f;
    EXPECT_FALSE(s.w.Make("dot")->AddBehaviour<CircleCollider>(dot)->IsInSimulation());
    // One line for each refused shape: the box without height and the circle with a negative
    // radius.
    EXPECT_EQ(log.Lines(), 2);
    s.Steps(2);
}

TEST(PhysicsDeterminism, SameSceneGivesTheSameTrace) {
    auto run = [] {
        Scene s;
        s.Box("left", {-0.25f, 4.0f}, {0.5f, 9.0f});
        s.Box("right", {7.4f, 4.0f}, {0.5f, 9.0f});
        s.Box("top", {3.6f, 8.25f}, {8.0f, 0.5f});
        s.Box("floor", {3.6f, -0.25f}, {8.0f, 0.5f}, "end");
        for (int y = 0; y < 4; ++y) {
            // Even rows fill all 11 columns, odd rows every second one, which makes 6. Bricks 0.63
            // wide on a 0.65 grid leave gaps of 0.02.
            for (int x = 0; x < 11; x += 1 + y % 2) {
                s.Box("brick", {(x + 0.5f) * 0.65f, 4.0f + y * 0.65f}, {0.63f, 0.63f}, "block");
            }
        }
        std::vector<Node*> balls;
        for (int k = 0; k < 30; ++k) {
            // The angles run from 0.3 to 2.62 radians, all below pi, so every ball starts upwards,
            // towards the bricks.
            float a = 0.3f + k * 0.08f;
            balls.push_back(
                s.Ball("ball", {0.5f + k * 0.2f, 0.5f}, {12.0f * std::cos(a), 12.0f * std::sin(a)}));
        }
        s.Steps(300);
        std::vector<float> trace;
        for (Node* b : balls) {
            trace.push_back(b->position().x);
            trace.push_back(b->position().y);
            trace.push_back(static_cast<float>(Scene::Probe(b).collisions.size()));
        }
        return trace;
    };
    std::vector<float> first = run();
    // Compared without a tolerance, so even the smallest drift between the runs fails.
    EXPECT_EQ(first, run());
    float contacts = 0.0f;
    // The counts sit at indices 2, 5, 8 and so on, behind each x and y. Without this sum, two runs
    // in which nothing collided would pass as well.
    for (std::size_t k = 2; k < first.size(); k += 3) {
        contacts += first[k];
    }
    EXPECT_GT(contacts, 100.0f);  // the balls really bounced around
}
