/*
 * Checks the helpers that attach a node to a parent and those that convert between angles and
 * directions. The node test runs as one sequence on the same two nodes, so each step starts from
 * the placement the previous one left. The angle test needs no world, since it works on plain
 * numbers.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "util/Transform.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using Util::Transform;

TEST(UtilTransform, SetParentDropsTheOldPlacementThenAppliesTheGivenOne) {
    testing_support::TestWorld w;
    Node* root = w.Make("root");
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalScale({2, 2, 1});
    Node* item = w.Make("item");
    item->SetLocalPosition({3, 4, 5});
    item->SetLocalEulerAngles({0, 0, 45});
    item->SetLocalScale({3, 3, 3});

    // With the placement arguments left out, the item ends at the parent's origin, unrotated and
    // at scale one.
    Transform::SetParent(item, root);
    EXPECT_EQ(item->parent(), root);
    EXPECT_EQ(item->localPosition(), Vector3{});
    EXPECT_EQ(item->localEulerAngles(), Vector3{});
    EXPECT_EQ(item->localScale(), Vector3::One());

    Transform::SetParent(item, root, false, {1, 1, 0}, {0, 0, 30}, {0.5f, 0.5f, 1});
    EXPECT_EQ(item->localPosition(), (Vector3{1, 1, 0}));
    EXPECT_EQ(item->localEulerAngles(), (Vector3{0, 0, 30}));
    EXPECT_EQ(item->localScale(), (Vector3{0.5f, 0.5f, 1}));

    // The true flag makes the position a world position; the parent's offset and scale make it
    // differ from the local one.
    Transform::SetParent(item, root, true, {12, 2, 0});
    EXPECT_NEAR(item->position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(item->localPosition().x, 1.0f, 1e-5f);  // (12 - 10) / 2

    item->SetLocalPosition({1, 2, 3});
    Transform::SetZeroLocalPosZ(item);
    EXPECT_EQ(item->localPosition(), (Vector3{1, 2, 0}));

    // A cycle or a missing node is refused with a line and changes nothing.
    engine::LogCapture log;
    // The item is already a child of root, so this would close a loop.
    Transform::SetParent(root, item);
    EXPECT_EQ(root->parent(), nullptr);
    Transform::SetParent(nullptr, root);
    Transform::SetZeroLocalPosZ(nullptr);
    EXPECT_EQ(log.Lines(), 3);
}

TEST(UtilTransform, AngleConversions) {
    EXPECT_FLOAT_EQ(Transform::GetAngle(Vector2{1, 1}, Vector2{2, 2}), 45.0f);
    EXPECT_FLOAT_EQ(Transform::GetAngle(0, 0, -1, 0), 180.0f);
    // Angles are signed: straight down is -90, not 270.
    EXPECT_FLOAT_EQ(Transform::GetAngle(0, 0, 0, -3), -90.0f);
    EXPECT_FLOAT_EQ(Transform::GetAngleFromDirection({0, 2}), 90.0f);
    EXPECT_FLOAT_EQ(Transform::GetRadianFromAngle(180.0f), 3.1415926f);
    Vector2 up = Transform::GetPosFromAngle(90.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
    // The length 5 is lost on the way, so the unit vector (-0.6, 0.8) comes back; the signs show
    // that the quadrant is kept.
    Vector2 back = Transform::GetPosFromAngle(Transform::GetAngleFromDirection({-3, 4}));
    EXPECT_NEAR(back.x, -0.6f, 1e-6f);
    EXPECT_NEAR(back.y, 0.8f, 1e-6f);
}
