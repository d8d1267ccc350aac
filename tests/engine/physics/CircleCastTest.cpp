/*
 * Checks sweeping a circle through the physics world: which collider is hit, and the contact
 * point, normal, centre, distance and fraction reported for it. The tests place boxes, circles and
 * polygons at known spots and compare hits with values worked out by hand. They also cover layer
 * masks, triggers, sweeps that start in contact or inside, and shapes moved or resized just before
 * the cast.
 */
#include "tests/engine/physics/PhysicsTestScene.h"

#include "engine/physics/PolygonCollider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using physics_test::Scene;

namespace {
void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

TEST(PhysicsCircleCast, NearestOfTwoBoxesWithPointNormalAndFraction) {
    Scene s;
    Node* near = s.Box("near", {2.0f, 0.0f}, {1.0f, 1.0f}, "block");
    Node* far = s.Box("far", {4.0f, 0.0f}, {1.0f, 1.0f}, "block");
    LayerMask blocks = PhysicsLayers::GetMask({"block"});

    // The direction has length 2, yet 10 stays the reach in world units. The centre stops one
    // radius before the face at 1.5, at 1.4, and the fraction is 1.4 / 10 = 0.14.
    auto hit = s.physics.CircleCast({0.0f, 0.2f}, 0.1f, {2.0f, 0.0f}, 10.0f, blocks);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->node(), near);
    ExpectNear(hit->point, {1.5f, 0.2f});
    ExpectNear(hit->normal, {-1.0f, 0.0f});
    ExpectNear(hit->centroid, {1.4f, 0.2f});
    EXPECT_NEAR(hit->distance, 1.4f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 0.14f, 1e-5f);

    std::vector<CircleCastHit> all;
    // The return value is the number of hits, and the list runs from nearest to farthest.
    ASSERT_EQ(s.physics.CircleCastAll({0.0f, 0.2f}, 0.1f, {1.0f, 0.0f}, 10.0f, blocks, all), 2);
    EXPECT_EQ(all[0].collider->node(), near);
    EXPECT_EQ(all[1].collider->node(), far);
    ExpectNear(all[1].point, {3.5f, 0.2f});

    // A mask without the near box's layer sees only the far one; too short a reach sees nothing.
    near->SetLayer(Scene::Layer("wall"));
    hit = s.physics.CircleCast({0.0f, 0.2f}, 0.1f, {1.0f, 0.0f}, 10.0f, blocks);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->node(), far);
    // Contact needs 1.4 units of travel, so a reach of 1.3 falls just short.
    EXPECT_FALSE(
        s.physics.CircleCast({0.0f, 0.2f}, 0.1f, {1.0f, 0.0f}, 1.3f, PhysicsLayers::GetMask({"wall"})));
}

TEST(PhysicsCircleCast, NormalsOfTurnedScaledAndRoundShapes) {
    // The mask below is made before the first Scene, so the test layers are set up here.
    physics_test::UseTestLayers();
    LayerMask all = PhysicsLayers::GetMask({"block", "wall"});
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        Vector2 origin;
        Vector2 direction;
        Vector2 normal;
        Vector2 point;  // skipped when zero
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"diamond",
         [](Scene& sc) {
             Node* n = sc.Box("shape", {2.0f, 0.0f}, {1.0f, 1.0f}, "block");
             // Turned by 45 degrees, the box has a corner at x = 2 - h = 1.293, and its upper left
             // face crosses y = 0.2 at x = 1.493. The centre stops 0.1 * sqrt(2) short of that, at
             // 1.351, and the contact lies 0.1 back against the normal, at (1.422, 0.129).
             n->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
         },
         {0.0f, 0.2f},
         {1.0f, 0.0f},
         {-h, h},
         {2.0f - h + 0.2f - 0.1f * std::sqrt(2.0f) + 0.1f * h, 0.2f - 0.1f * h}},
        {"half-scale parent",
         [](Scene& sc) {
             Node* field = sc.w.Make("field");
             field->SetLocalScale({0.5f, 0.5f, 1.0f});
             sc.Box("shape", {4.0f, 0.0f}, {1.0f, 1.0f}, "block", field);  // world centre 2, half size 0.25
         },
         {0.0f, 0.0f},
         {1.0f, 0.0f},
         {-1.0f, 0.0f},
         {1.75f, 0.0f}},
        {"circle",
         [](Scene& sc) {
             Node* n = sc.w.Make("shape");
             n->SetLocalPosition({2.0f, 0.0f, 0.0f});
             n->SetLayer(Scene::Layer("block"));
             CircleColliderDef def;
             def.radius = 0.5f;
             n->AddBehaviour<CircleCollider>(def);
         },
         {0.0f, 0.0f},
         {1.0f, 0.0f},
         {-1.0f, 0.0f},
         {1.5f, 0.0f}},
        {"triangle",
         [](Scene& sc) {
             Node* n = sc.w.Make("shape");
             n->SetLocalPosition({2.0f, 0.0f, 0.0f});
             n->SetLayer(Scene::Layer("block"));
             PolygonColliderDef def;
             // The long side lies on x + y = 2 in world space, so its normal is (h, h) although
             // the sweep comes in at another angle.
             def.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
             n->AddBehaviour<PolygonCollider>(def);
         },
         {3.0f, 0.5f},
         {-1.0f, -0.5f},
         {h, h},
         {}},
    };
    for (const Case& c : cases) {
        Scene sc;
        c.build(sc);
        auto hit = sc.physics.CircleCast(c.origin, 0.1f, c.direction, 10.0f, all);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider->node()->name(), "shape") << c.name;
        ExpectNear(hit->normal, c.normal);
        // Zero stands for no expectation, so a case whose contact is the origin itself would go
        // unchecked.
        if (!(c.point == Vector2{})) {
            ExpectNear(hit->point, c.point);
        }
        // The centre at contact is one radius off the surface along the normal.
        ExpectNear(hit->centroid, hit->point + hit->normal * 0.1f, 1e-3f);
    }
}

TEST(PhysicsCircleCast, StartingTouchingAndLeavingMissesButStartingInsideHits) {
    Scene s;
    s.Box("wall", {2.0f, 0.0f}, {1.0f, 10.0f});
    LayerMask walls = PhysicsLayers::GetMask({"wall"});
    // The wall's face is at 1.5, so the diagonal sweep stops with its centre at (1.4, 1.4).
    auto first = s.physics.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 1.0f}, 10.0f, walls);
    ASSERT_TRUE(first);
    // Sweep again from the contact, reflected: the wall just left is not hit again.
    Vector2 d = Vector2{1.0f, 1.0f}.Normalized();
    // Mirrors d at the face: with the normal (-1, 0), (0.707, 0.707) becomes (-0.707, 0.707).
    Vector2 reflected = d - first->normal * (2.0f * Vector2::Dot(d, first->normal));
    EXPECT_FALSE(s.physics.CircleCast(first->centroid, 0.1f, reflected, 5.0f, walls));
    // Sweeping on into it from there hits at once.
    auto again = s.physics.CircleCast(first->centroid, 0.1f, d, 5.0f, walls);
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->fraction, 0.0f, 1e-4f);

    auto inside = s.physics.CircleCast({2.0f, 0.0f}, 0.1f, {0.0f, 1.0f}, 1.0f, walls);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->fraction, 0.0f);
    // For a start inside the shape the normal is the reverse of the sweep direction, not that of a
    // face; the wall's nearest faces point left and right.
    ExpectNear(inside->normal, {0.0f, -1.0f});
    EXPECT_FALSE(s.physics.CircleCast({0.0f, 0.0f}, 0.1f, {0.0f, 0.0f}, 5.0f, walls));  // no direction
}

TEST(PhysicsCircleCast, TriggersOnlyWhenAskedAndMovedBoxesAtOnce) {
    Scene s;
    Node* item = s.Box("item", {1.0f, 0.0f}, {0.5f, 0.5f}, "block");
    // The trigger stands in front of the brick, so a plain cast has to pass through it to reach
    // the brick.
    item->GetBehaviour<BoxCollider>()->SetTrigger(true);
    Node* brick = s.Box("brick", {3.0f, 0.0f}, {0.5f, 0.5f}, "block");
    LayerMask blocks = PhysicsLayers::GetMask({"block"});

    EXPECT_EQ(s.physics.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, 10.0f, blocks)->collider->node(), brick);
    EXPECT_EQ(s.physics.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, 10.0f, blocks, QueryTriggers::Collide)
                  ->collider->node(),
              item);

    // Static shapes follow their nodes, and a cast sees the move without waiting for a step.
    brick->SetLocalPosition({3.0f, 5.0f, 0.0f});
    EXPECT_FALSE(s.physics.CircleCast({0.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, 10.0f, blocks));
    auto up = s.physics.CircleCast({3.0f, 0.0f}, 0.1f, {0.0f, 1.0f}, 10.0f, blocks);
    ASSERT_TRUE(up);
    // The brick's centre is now at 5 and its half height is 0.25, so its underside is at 4.75.
    EXPECT_NEAR(up->point.y, 4.75f, 1e-4f);
}

TEST(PhysicsCircleCast, ReshapeAfterAMoveBuildsTheShapeWhereTheNodeIs) {
    Scene s;
    Node* box = s.Box("box", {0.0f, 0.0f}, {1.0f, 1.0f}, "block");
    // A step first settles the shape at the origin. The move and the resize then follow with no
    // step before the cast, so the rebuilt shape must take the node's new position by itself.
    s.w.Step();
    box->SetLocalPosition({2.0f, 0.0f, 0.0f});
    box->GetBehaviour<BoxCollider>()->SetSize({0.5f, 0.5f});
    auto hit =
        s.physics.CircleCast({-2.0f, 0.0f}, 0.1f, {1.0f, 0.0f}, 10.0f, PhysicsLayers::GetMask({"block"}));
    ASSERT_TRUE(hit);
    // The new centre and size give 2 - 0.25 = 1.75. The old place would give -0.25, and the old
    // size 1.5.
    ExpectNear(hit->point, {1.75f, 0.0f});
}
