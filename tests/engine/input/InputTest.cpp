/*
 * Checks that injected pointer and back key input takes effect only when the test world steps, and
 * that one finger at a time drives the pointer. Each test injects events by finger id, steps the
 * world to deliver them as one frame, then reads Input's answers for that frame. Input is reached
 * through static calls, so the fixture resets it around every test and attaches it to a fresh
 * loop.
 */
#include "tests/support/TestWorld.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::PointerPhase;
using engine::Vector2;

struct InputFrame : ::testing::Test {
    void SetUp() override {
        Input::Reset();
        Input::Attach(world.loop);
    }
    // gtest calls this before it destroys the fixture's members, so Input is reset while the loop
    // it was attached to still exists.
    void TearDown() override { Input::Reset(); }
    testing_support::TestWorld world;
};

TEST_F(InputFrame, SecondFingerIsIgnoredWhileTheFirstIsDown) {
    Input::InjectPointerDown({100, 200}, 0);
    world.Step();
    EXPECT_TRUE(Input::pointerDownThisFrame());
    EXPECT_EQ(Input::pointerDownPosition(), (Vector2{100, 200}));

    Input::InjectPointerDown({400, 500}, 1);
    Input::InjectPointerMove({410, 510}, 1);
    Input::InjectPointerMove({120, 220}, 0);
    world.Step();
    // Finger 0 still holds the pointer, so finger 1's press gives no down and the position follows
    // finger 0's move.
    EXPECT_FALSE(Input::pointerDownThisFrame());
    EXPECT_EQ(Input::pointerPosition(), (Vector2{120, 220}));

    Input::InjectPointerUp({410, 510}, 1);
    world.Step();
    EXPECT_FALSE(Input::pointerUpThisFrame()) << "the ignored finger's lift ends nothing";
    EXPECT_TRUE(Input::pointerIsDown());

    Input::InjectPointerUp({130, 230}, 0);
    world.Step();
    EXPECT_TRUE(Input::pointerUpThisFrame());
    EXPECT_EQ(Input::pointerUpPosition(), (Vector2{130, 230}));
    EXPECT_FALSE(Input::pointerIsDown());

    // With the first finger gone, the next finger becomes the pointer.
    Input::InjectPointerDown({50, 60}, 1);
    world.Step();
    EXPECT_TRUE(Input::pointerDownThisFrame());
    EXPECT_EQ(Input::pointerPosition(), (Vector2{50, 60}));
}

TEST_F(InputFrame, QuickTapGivesDownThenUpInOneFrame) {
    Input::InjectPointerDown({10, 20}, Input::kMouse);
    Input::InjectPointerUp({12, 22}, Input::kMouse);
    world.Step();
    // Both halves of a tap that fits between two steps are kept, in order. The down and up
    // positions stay separate, while the held state has already settled on released.
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(Input::pointerEvents()[1].phase, PointerPhase::Up);
    EXPECT_EQ(Input::pointerDownPosition(), (Vector2{10, 20}));
    EXPECT_EQ(Input::pointerUpPosition(), (Vector2{12, 22}));
    EXPECT_FALSE(Input::pointerIsDown());
    world.Step();
    EXPECT_TRUE(Input::pointerEvents().empty());
    // A hovering mouse still moves the pointer; a lifted finger does not.
    Input::InjectPointerMove({30, 40}, Input::kMouse);
    // Injected last, so if a lifted finger counted the position would end at 90, 90.
    Input::InjectPointerMove({90, 90}, 0);
    world.Step();
    EXPECT_EQ(Input::pointerPosition(), (Vector2{30, 40}));
}

TEST_F(InputFrame, BackKeyCountsForOneFrame) {
    Input::InjectBackKey();
    EXPECT_FALSE(Input::backKeyPressed()) << "injected input waits for the next frame";
    world.Step();
    EXPECT_TRUE(Input::backKeyPressed());
    world.Step();
    EXPECT_FALSE(Input::backKeyPressed());
}

}  // namespace
