/*
 * Plays a shake on a node and follows it frame by frame until it ends, checking that the node
 * moves only sideways, swings from side to side, finishes exactly at rest and reports completion
 * once. A shared helper does the stepping and returns what it saw for the tests to assert on.
 * Covered are a shake in world space, one that is restarted or switched off part-way, and one in
 * local space below a moved parent.
 */
#include "tests/support/TestWorld.h"

#include "effects/EffectShake.h"
#include "engine/core/Node.h"
#include "field/EffectHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct ShakeRun {
    int completions = 0;
    bool onlySideways = true;
    bool alternates = true;
    float largest = 0.0f;
};

// Steps until the shake ends, watching the node's offsets from `rest`.
ShakeRun Watch(testing_support::TestWorld& world, EffectShake& shake, engine::Vector3 rest, bool local,
               int& completions) {
    ShakeRun run;
    float lastSign = 0.0f;
    float lastX = 0.0f;
    // The cap of 600 frames, about 10 s, keeps a shake that never ends from hanging the test.
    for (int frame = 0; frame < 600 && shake.isShaking(); ++frame) {
        world.Step();
        const engine::Vector3 p = local ? shake.node()->localPosition() : shake.node()->position();
        const engine::Vector3 d = p - rest;
        // Exact comparison is right here: a y or z that was not touched, minus the same rest
        // value, gives exactly 0.
        run.onlySideways = run.onlySideways && d.y == 0.0f && d.z == 0.0f;
        // A jolt holds for 0.03 s, over one or two frames.
        if (d.x != 0.0f && d.x != lastX) {
            lastX = d.x;
            const float sign = d.x > 0.0f ? 1.0f : -1.0f;
            // lastSign starts at 0, so the first jolt passes whichever way it goes. Offsets 0.3,
            // 0.3, -0.2 count as two jolts with signs 1 and -1 and pass; 0.3 followed by 0.2
            // clears the flag for good.
            run.alternates = run.alternates && sign != lastSign;
            lastSign = sign;
            run.largest = std::max(run.largest, std::abs(d.x));
        }
    }
    // Copied after the loop because the caller's callback raises the counter during the steps
    // above.
    run.completions = completions;
    return run;
}

}  // namespace

TEST(EffectShake, ScreenShakeReturnsTheCameraExactlyToItsStart) {
    struct Case {
        float power;
        float time;
    };
    // The round's shakes: after a bomb-brick fly-in, and when the big bomb goes off; then the defaults.
    for (const Case c : {Case{0.4f, 0.5f}, Case{0.6f, 0.8f}, Case{0.2f, 0.5f}}) {
        SCOPED_TRACE(c.power);
        testing_support::TestWorld world;
        EffectHooks::Random().Seed(11);
        engine::Node* camera = world.Make("Main Camera");
        // 0.37 has no exact float form, so adding an offset and subtracting it again could leave a
        // rounding error. The exact comparison at the end therefore asks for the stored rest
        // position itself.
        const engine::Vector3 start{0.37f, -1.25f, -10.0f};
        camera->SetLocalPosition(start);
        auto* shake = camera->AddBehaviour<EffectShake>();
        world.Step();  // Start remembers the rest position
        int completions = 0;
        shake->PlayShake(c.power, c.time, [&] { ++completions; });
        const ShakeRun run = Watch(world, *shake, start, false, completions);
        EXPECT_EQ(run.completions, 1);
        EXPECT_TRUE(run.onlySideways);
        EXPECT_TRUE(run.alternates);
        EXPECT_GT(run.largest, 0.0f);
        EXPECT_LE(run.largest, c.power);
        EXPECT_EQ(camera->position(), start) << "exactly, not nearly";
    }
}

TEST(EffectShake, RestartsAndSwitchOffsStillEndAtRest) {
    testing_support::TestWorld world;
    engine::Node* camera = world.Make("Main Camera");
    const engine::Vector3 start{1.0f, 2.0f, -10.0f};
    camera->SetLocalPosition(start);
    auto* shake = camera->AddBehaviour<EffectShake>();
    world.Step();

    int first = 0;
    int second = 0;
    shake->PlayShake(0.5f, 0.5f, [&] { ++first; });
    // Seven frames are about 0.12 s, so the 0.5 s shake is still running when the next one
    // replaces it.
    world.Step(7);
    shake->PlayShake(0.5f, 0.3f, [&] { ++second; });  // a new shake stops the running one
    Watch(world, *shake, start, false, second);
    // The replaced shake never calls back, and the new one must not take the displaced camera as
    // its rest position.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(camera->position(), start);

    shake->PlayShake(0.5f, 0.5f, nullptr);
    world.Step(5);
    // No step follows, so the switch-off itself has to put the camera back and end the shake.
    camera->SetActive(false);
    EXPECT_EQ(camera->position(), start) << "a shake cut off by a switch-off";
    EXPECT_FALSE(shake->isShaking());
}

TEST(EffectShake, LocalShakeEndsAtTheLocalOrigin) {
    testing_support::TestWorld world;
    engine::Node* parent = world.Make("Bomb");
    parent->SetLocalPosition({3.0f, 4.0f, 0.0f});
    engine::Node* body = world.Make("Shake", parent);
    auto* shake = body->AddBehaviour<EffectShake>();
    int completions = 0;
    shake->PlayShakeLocalPosi(0.4f, 0.3f, [&] { ++completions; });
    // The flag makes Watch read local positions. World positions would include the parent's (3, 4,
    // 0) and fail the sideways check on y.
    const ShakeRun run = Watch(world, *shake, {}, true, completions);
    EXPECT_EQ(run.completions, 1);
    EXPECT_TRUE(run.onlySideways);
    EXPECT_TRUE(run.alternates);
    EXPECT_EQ(body->localPosition(), engine::Vector3{});
}
