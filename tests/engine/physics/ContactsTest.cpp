#include "tests/engine/physics/PhysicsTestScene.h"

#include "engine/core/SceneTree.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using physics_test::ContactProbe;
using physics_test::Scene;

TEST(PhysicsContacts, WallReflectsBallOnceAndCallbackSeesReflectedVelocity) {
    Scene s;
    Node* wall = s.Box("wall", {3.0f, 0.0f}, {0.5f, 10.0f});
    Node* ball = s.Ball("ball", {0.0f, 0.0f}, {5.0f, 2.0f});
    s.Steps(60);  // contact at about 0.53 s

    const auto& hits = Scene::Probe(ball).collisions;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].other, "wall");
    EXPECT_EQ(hits[0].tag, "wall");
    EXPECT_EQ(hits[0].layer, Scene::Layer("wall"));
    EXPECT_NEAR(hits[0].ownVelocity.x, -5.0f, 1e-3f);  // already reflected inside the callback
    EXPECT_NEAR(hits[0].ownVelocity.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);  // from the wall toward the ball
    EXPECT_NEAR(hits[0].point.x, 2.75f, 0.02f);
    EXPECT_NEAR(hits[0].point.y, 2.0f / 5.0f * 2.64f, 0.05f);

    const auto& wallHits = Scene::Probe(wall).collisions;
    ASSERT_EQ(wallHits.size(), 1u);
    EXPECT_EQ(wallHits[0].other, "ball");
    EXPECT_NEAR(wallHits[0].otherVelocity.x, -5.0f, 1e-3f);
    EXPECT_NEAR(wallHits[0].normal.x, 1.0f, 1e-4f);

    // Elastic and frictionless: the speed is kept, and the node follows the body.
    Rigidbody& rb = Scene::Body(ball);
    EXPECT_NEAR(rb.velocity().Length(), std::sqrt(29.0f), 1e-3f);
    EXPECT_NEAR(ball->position().x, rb.position().x, 1e-5f);
    EXPECT_NEAR(ball->position().y, rb.position().y, 1e-5f);
    EXPECT_LT(ball->position().x, 2.0f);
}

TEST(PhysicsTriggers, OneEnterPerCrossingOnBothSides) {
    Scene s;
    Node* item = s.Box("item", {0.0f, 0.0f}, {0.4f, 4.0f}, "Default");
    item->GetBehaviour<BoxCollider>()->SetTrigger(true);
    s.Box("wall", {2.5f, 0.0f}, {0.2f, 4.0f});
    Node* ball = s.Ball("ball", {-2.0f, 0.0f}, {5.0f, 0.0f});

    s.Steps(40);  // through the item once, not yet at the wall
    EXPECT_EQ(Scene::Probe(ball).triggers, std::vector<std::string>{"item"});
    s.Steps(45);  // off the wall and back through the item
    EXPECT_EQ(Scene::Probe(ball).triggers, (std::vector<std::string>{"item", "item"}));
    EXPECT_EQ(Scene::Probe(item).triggers, (std::vector<std::string>{"ball", "ball"}));
    ASSERT_EQ(Scene::Probe(ball).collisions.size(), 1u);  // the wall only; a trigger is never solid
    EXPECT_EQ(Scene::Probe(ball).collisions[0].other, "wall");
    EXPECT_TRUE(Scene::Probe(item).collisions.empty());
    EXPECT_LT(ball->position().x, -1.5f);
}

TEST(PhysicsContacts, DestroyingNodesInsideACallbackIsSafe) {
    Scene s;
    // The wall is told first (Box2D puts the polygon on side A) and takes one ball and itself away.
    Node* wall = s.Box("wall", {2.0f, 0.0f}, {0.5f, 10.0f});
    Node* a = s.Ball("a", {0.0f, 1.0f}, {5.0f, 0.0f});
    Node* b = s.Ball("b", {0.0f, -1.0f}, {5.0f, 0.0f});  // same step as a
    int wallCalls = 0;
    int aCalls = 0;
    int bCalls = 0;
    Scene::Probe(a).onCollision = [&](const Collision& c) {
        ++aCalls;
        EXPECT_EQ(c.node, wall);  // still readable: freed only at the end of the frame
    };
    Scene::Probe(b).onCollision = [&](const Collision&) { ++bCalls; };
    Scene::Probe(wall).onCollision = [&](const Collision& c) {
        if (++wallCalls == 1) {
            (c.node == a ? b : a)->Destroy();
            wall->Destroy();
        }
    };
    s.Steps(30);

    EXPECT_EQ(wallCalls, 1);
    EXPECT_EQ(aCalls + bCalls, 1);  // the ball that stays is still told of its hit
    EXPECT_EQ(s.w.tree.rootCount(), 1);
    EXPECT_EQ(s.physics.bodyCount(), 1);
    s.Steps(10);
}

TEST(PhysicsContacts, SceneLoadInsideACallbackFreesNodesWithoutLaterDeliveries) {
    Registry::RegisterScene("PhysicsTestEmpty", [](SceneTree&) {});
    Scene s;
    Node* wall = s.Box("wall", {2.0f, 0.0f}, {0.5f, 10.0f});
    for (int k = 0; k < 4; ++k) {
        s.Ball("ball" + std::to_string(k), {0.0f, -1.5f + k}, {5.0f, 0.0f});
    }
    int calls = 0;
    SceneTree* tree = &s.w.tree;
    Scene::Probe(wall).onCollision = [&calls, tree](const Collision&) {
        ++calls;
        tree->LoadSceneNow("PhysicsTestEmpty");  // frees every node at once, this probe too
    };
    s.Steps(30);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.w.tree.rootCount(), 0);
    EXPECT_EQ(s.physics.bodyCount(), 0);
}

TEST(PhysicsTriggers, ReshapingWhileInsideIsNotANewEnter) {
    Scene s;
    Node* item = s.Box("item", {1.0f, 0.0f}, {1.5f, 1.5f}, "Default");
    item->GetBehaviour<BoxCollider>()->SetTrigger(true);
    Node* ball = s.Ball("ball", {0.0f, 0.0f}, {1.0f, 0.0f});
    s.Steps(25);  // inside the item
    ASSERT_EQ(Scene::Probe(ball).triggers.size(), 1u);

    // What a ball's look refresh and a brick's pop animation do while they overlap.
    auto* circle = ball->GetBehaviour<CircleCollider>();
    for (int k = 0; k < 5; ++k) {
        circle->SetRadius(circle->radius());
        s.Steps(1);
    }
    circle->SetRadius(0.13f);
    item->SetLocalScale({1.1f, 1.1f, 1.0f});
    s.Steps(5);
    EXPECT_EQ(Scene::Probe(ball).triggers.size(), 1u);
    EXPECT_EQ(Scene::Probe(item).triggers.size(), 1u);

    // Leaving and coming back is a new enter.
    Scene::Body(ball).SetPosition({-1.0f, 0.0f});
    s.Steps(60);
    EXPECT_EQ(Scene::Probe(ball).triggers.size(), 2u);
}

TEST(PhysicsContacts, DestroyedBrickIsGoneForTheRestOfTheFrame) {
    Scene s;
    Node* brick = s.Box("brick", {2.0f, 0.0f}, {0.5f, 0.5f}, "block");
    Node* first = s.Ball("first", {1.0f, 0.0f}, {5.0f, 0.0f});     // touches in step 7
    Node* second = s.Ball("second", {0.92f, 0.0f}, {5.0f, 0.0f});  // would touch in step 8
    Scene::Probe(brick).onCollision = [brick](const Collision&) { brick->Destroy(); };
    s.w.Step(1, 0.16f);  // one long frame of 8 steps

    EXPECT_EQ(Scene::Probe(first).collisions.size(), 1u);
    EXPECT_TRUE(Scene::Probe(second).collisions.empty());
    EXPECT_GT(Scene::Body(second).velocity().x, 0.0f);  // flew on through where the brick was
}
