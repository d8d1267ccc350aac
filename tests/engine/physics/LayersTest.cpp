/*
 * Tests the layer table that decides which colliders may touch. The first three tests query the
 * table directly through name lookup, pair lookup and masks, including what loading does with a
 * faulty table. The last two step moving balls in a Scene to see that contacts obey the table. The
 * table is global state, so tests that install another one finish by calling UseTestLayers, and
 * Scene installs the test table whenever it is built.
 */
#include "tests/engine/physics/PhysicsTestScene.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

using namespace engine;
using physics_test::Scene;

TEST(PhysicsLayerTable, BallsNeverMeetBallsButMeetEverythingElse) {
    physics_test::UseTestLayers();
    struct Case {
        const char* a;
        const char* b;
        bool collide;
    };
    const Case cases[] = {
        {"ball", "ball", false},       {"ball", "ballSplash", false}, {"ballSplash", "ballSplash", false},
        {"ball", "block", true},       {"ball", "wall", true},        {"ball", "end", true},
        {"ballSplash", "block", true}, {"ballSplash", "wall", true},  {"ballSplash", "end", true},
        {"ball", "Default", true},  // trigger areas
    };
    for (const Case& c : cases) {
        int a = PhysicsLayers::NameToLayer(c.a);
        int b = PhysicsLayers::NameToLayer(c.b);
        // Stops here because an unknown name gives -1, which must not go on to GetCollision as a
        // layer index.
        ASSERT_GE(a, 0) << c.a;
        ASSERT_GE(b, 0) << c.b;
        EXPECT_EQ(PhysicsLayers::GetCollision(a, b), c.collide) << c.a << " / " << c.b;
        // Asked again with the pair swapped, since the answer must not depend on which layer comes
        // first.
        EXPECT_EQ(PhysicsLayers::GetCollision(b, a), c.collide) << c.b << " / " << c.a;
    }
    EXPECT_EQ(PhysicsLayers::NameToLayer("water"), -1);
    // A mask holds one bit per layer index: wall is 4 and end is 5 in the test table, so this is
    // 16 | 32 = 48.
    EXPECT_EQ(PhysicsLayers::GetMask({"wall", "end"}),
              (1u << PhysicsLayers::NameToLayer("wall")) | (1u << PhysicsLayers::NameToLayer("end")));
}

TEST(PhysicsLayerTable, WithoutATableOfItsOwnThereIsOneLayer) {
    PhysicsLayers::SetSource(R"({"layers": ["Default"]})", "");
    PhysicsLayers::UseDefaults();
    EXPECT_EQ(PhysicsLayers::Settings().layers, std::vector<std::string>{"Default"});
    EXPECT_TRUE(PhysicsLayers::GetCollision(0, 0));
    EXPECT_EQ(PhysicsLayers::NameToLayer("ball"), -1);
    // The table names no step time, so 0.02 applies and the limit is 2 / 0.02 = 100 units per
    // second.
    EXPECT_FLOAT_EQ(PhysicsLayers::MaxSpeed(), 2.0f / 0.02f);  // Box2D's travel limit per step
    physics_test::UseTestLayers();
}

TEST(PhysicsLayerTable, BadTablesAreLoggedAndRepaired) {
    physics_test::UseTestLayers();
    {
        LogCapture log;
        EXPECT_FALSE(PhysicsLayers::LoadFromText("{ not json", "test table"));
        EXPECT_TRUE(log.Contains("test table"));
        EXPECT_EQ(PhysicsLayers::NameToLayer("ballSplash"), 2);  // built-in layers in place
    }
    {
        LogCapture log;
        // Text that parses still loads and returns true. The second "a" is dropped, so a is 1 and
        // b is 2, and the unknown name is ignored.
        EXPECT_TRUE(PhysicsLayers::LoadFromText(R"({
            "layers": ["Default", "a", "b", "a"],
            "collisions": {"a": ["b", "nothing"], "b": ["b"]},
            "fixedDeltaTime": -1
        })",
                                                "test table"));
        EXPECT_TRUE(log.Contains("twice"));
        EXPECT_TRUE(log.Contains("nothing"));
        EXPECT_TRUE(log.Contains("only one of"));
        int a = PhysicsLayers::NameToLayer("a");
        int b = PhysicsLayers::NameToLayer("b");
        EXPECT_EQ(a, 1);
        EXPECT_FALSE(PhysicsLayers::GetCollision(a, b));  // a lists b, b does not list a
        EXPECT_FALSE(PhysicsLayers::GetCollision(a, a));
        EXPECT_TRUE(PhysicsLayers::GetCollision(b, b));
        EXPECT_TRUE(PhysicsLayers::GetCollision(0, 0));   // no row: every layer that lists it
        EXPECT_FALSE(PhysicsLayers::GetCollision(0, b));  // b's row leaves Default out
        // A step time below zero is replaced by 0.02.
        EXPECT_FLOAT_EQ(PhysicsLayers::Settings().fixedDeltaTime, 0.02f);
    }
    physics_test::UseTestLayers();
}

TEST(PhysicsLayerContacts, SeparatedLayersPassThroughEachOther) {
    Scene s;
    Node* a = s.Ball("a", {-1.0f, 0.0f}, {4.0f, 0.0f}, "ball");
    Node* b = s.Ball("b", {1.0f, 0.0f}, {-4.0f, 0.0f}, "ball");
    Node* c = s.Ball("c", {0.0f, -1.0f}, {0.0f, 4.0f}, "ballSplash");
    // 25 steps of 0.02 s at speed 4 move a ball 2 units, from -1 to 1. An undisturbed end position
    // shows that nothing pushed it.
    s.Steps(25);  // all three cross at the origin

    for (Node* n : {a, b, c}) {
        EXPECT_TRUE(Scene::Probe(n).collisions.empty()) << n->name();
        EXPECT_TRUE(Scene::Probe(n).triggers.empty()) << n->name();
    }
    EXPECT_NEAR(a->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(b->position().x, -1.0f, 1e-3f);
    EXPECT_NEAR(c->position().y, 1.0f, 1e-3f);
}

TEST(PhysicsLayerContacts, LayerChangedInFlightTakesEffectNextStep) {
    Scene s;
    // Loaded after the Scene, whose construction installs the test table, and before the nodes,
    // whose layer names are looked up as they are made.
    ASSERT_TRUE(PhysicsLayers::LoadFromText(R"({
        "layers": ["Default", "ball", "ghost", "wall"],
        "collisions": {"ball": ["wall"], "ghost": [], "wall": ["ball"]}
    })"));
    Node* wallA = s.Box("wallA", {1.5f, 0.0f}, {0.2f, 4.0f});
    Node* ball = s.Ball("ball", {0.0f, 0.0f}, {5.0f, 0.0f});
    // The ball is now at 0.5 and would touch wallA at 1.4 - 0.11 = 1.29.
    s.Steps(5);
    ball->SetLayer(Scene::Layer("ghost"));
    s.Steps(30);  // through wallA
    EXPECT_TRUE(Scene::Probe(ball).collisions.empty());
    EXPECT_TRUE(Scene::Probe(wallA).collisions.empty());
    EXPECT_GT(ball->position().x, 2.0f);

    ball->SetLayer(Scene::Layer("ball"));
    s.Box("wallB", {4.5f, 0.0f}, {0.2f, 4.0f});
    // Starting near 3.5, the ball meets wallB at 4.29 after about 8 steps. The other 22 bring it
    // back to about 2.1, still clear of wallA, so one hit is expected.
    s.Steps(30);
    ASSERT_EQ(Scene::Probe(ball).collisions.size(), 1u);
    EXPECT_EQ(Scene::Probe(ball).collisions[0].other, "wallB");
    physics_test::UseTestLayers();
}
