/*
 * Runs tween routines in a test world stepped by hand and compares what they report, and the frame
 * on which they finish, with values worked out beforehand. A test starts a routine on the host
 * behaviour, steps the world at 0.25 s a frame and reads the results from locals that the
 * callbacks capture by reference. The first report comes inside the start call, before a step is
 * made, so the expected values begin at frame 0. A finite tween spends one more frame on an end
 * step, which reports the final value and calls the done callback.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "util/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color;
using engine::Node;
using engine::Routine;
using engine::RoutineHandle;
using engine::Vector3;
using Util::AnimationCurve;
using Util::EASING_TYPE;
using Util::Tween;

namespace {

// Routines are started through a behaviour, so the tests need one to run them on; it adds nothing
// of its own.
struct TweenHost : engine::Behaviour {};

// A stand-in for a UI image: a behaviour with a colour setter.
struct FakeImage : engine::Behaviour {
    void SetColor(Color c) { color = c; }
    Color color;
};

// A quarter is exact in binary, so sums of frame times carry no rounding and the linear tests can
// compare whole vectors with EXPECT_EQ.
constexpr float kTweenDt = 0.25f;

class UtilTween : public ::testing::Test {
protected:
    void SetUp() override {
        host = w.Make("host")->AddBehaviour<TweenHost>();
        node = w.Make("target");
        // One frame passes before a test starts its tween, because the first report already uses
        // the frame time: a one-second linear ping-pong gives 0.5 at once, which needs 0.25 s on
        // the clock.
        w.Step(1, kTweenDt);
    }
    RoutineHandle Start(Routine r) { return host->StartRoutine(std::move(r)); }
    void Step(int frames = 1) { w.Step(frames, kTweenDt); }

    testing_support::TestWorld w;
    TweenHost* host = nullptr;
    Node* node = nullptr;
};

}  // namespace

// One-second cycles at 0.25 s frames report 0.5, 1, 0.5, 0 per cycle (linear, 0 -> 1 -> 0).
TEST_F(UtilTween, PingPongLoopCountsGiveThatManyCyclesAndAtLeastOne) {
    struct Case {
        int loopCount;
        int cycles;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loopCount);
        std::vector<float> values;
        // The counter is raised before each step, so a done callback that fires inside the third
        // step stores 3; -1 remains if it never fires.
        int frame = 0, doneAt = -1;
        RoutineHandle h = Start(Tween::TweenFloatPingPong(
            0.0f, 1.0f, 1.0f, c.loopCount, EASING_TYPE::linear, [&] { doneAt = frame; },
            [&](float v) { values.push_back(v); }));
        // The cap ends the loop if a routine never finishes. The longest case, three cycles, needs
        // 12 frames.
        while (h.IsRunning() && frame < 100) {
            ++frame;
            Step();
        }
        std::vector<float> want;
        for (int k = 0; k < c.cycles; ++k) {
            want.insert(want.end(), {0.5f, 1.0f, 0.5f, 0.0f});
        }
        want.push_back(0.0f);  // ends by reporting start
        EXPECT_EQ(values, want);
        // The first cycle reports on frames 0 to 3 and a single cycle has its end step on frame 4.
        // Two cycles end on frame 8, so a restart costs no extra frame.
        EXPECT_EQ(doneAt, 4 * c.cycles);
    }

    // The colour form with isLoop false is one cycle too.
    std::vector<float> reds;
    bool done = false;
    Start(Tween::TweenColorPingPong(
        Color(0, 0, 0, 1), Color(1, 0, 0, 1), 1.0f, false, EASING_TYPE::linear, [&] { done = true; },
        [&](Color c) { reds.push_back(c.r); }));
    Step(4);
    EXPECT_TRUE(done);
    EXPECT_EQ(reds, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f, 0.0f}));
}

TEST_F(UtilTween, NeverEndingPingPongRunsUntilStopped) {
    int calls = 0;
    // Both start outside the range 2 to 4, so the first report replaces them. At 0.5 s a cycle the
    // frames land on the middle and the end of a cycle, which gives 4 and 2 in turn.
    float low = 9.0f, high = -9.0f;
    RoutineHandle h =
        Start(Tween::TweenFloatPingPong(2.0f, 4.0f, 0.5f, EASING_TYPE::easeInOutSine, [&](float v) {
            ++calls;
            low = std::min(low, v);
            high = std::max(high, v);
        }));
    Step(1000);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(calls, 1001);  // one report per frame, restarts included
    EXPECT_FLOAT_EQ(low, 2.0f);
    EXPECT_FLOAT_EQ(high, 4.0f);
    host->StopRoutine(h);
    Step(10);
    EXPECT_EQ(calls, 1001);

    // The looping colour and scale forms as well; the curve form of the float one too.
    RoutineHandle a = Start(Tween::TweenColorPingPong(Color::Black(), Color::White(), 1.0f, true,
                                                      EASING_TYPE::linear, nullptr, nullptr));
    RoutineHandle b = Start(
        Tween::TweenScalePingPong(node, Vector3::One(), {2, 2, 1}, 1.0f, true, EASING_TYPE::linear, nullptr));
    RoutineHandle c =
        Start(Tween::TweenFloatPingPong(0.0f, 1.0f, 1.0f, AnimationCurve::Linear(0, 0, 1, 1), [](float) {}));
    // This is 12.5 s, over twelve cycles of each one-second tween, so a form that stopped after
    // one cycle would be caught.
    Step(50);
    EXPECT_TRUE(a.IsRunning() && b.IsRunning() && c.IsRunning());
}

TEST_F(UtilTween, FloatTweensEndExactlyOnTheirEndValue) {
    struct Case {
        std::string name;
        std::function<Routine(Tween::Callback, Tween::FloatCallback)> make;
        std::vector<float> values;
        int doneAt;
    };
    const std::vector<Case> cases = {
        // easeOutExpo stops short of 1 at t = 1; the end step reports the exact end.
        {"eased",
         [](auto done, auto change) {
             // At t = 0.5 the easing gives 1 - 2^-5 = 0.96875 and at t = 1 it gives 1 - 2^-10,
             // both exact in a float.
             return Tween::TweenFloat(0.0f, 1.0f, 0.5f, false, EASING_TYPE::easeOutExpo, done, change);
         },
         {0.96875f, 1.0f - 1.0f / 1024.0f, 1.0f},
         2},
        // start reported at once, then 0.5 s of delay, then the tween.
        {"delayed",
         [](auto done, auto change) {
             // The delay lasts two frames and the tween moves on the second of them: 15 on frame
             // 2, 20 on frame 3, the end step on frame 4.
             return Tween::TweenFloat(10.0f, 20.0f, 0.5f, 0.5f, false, EASING_TYPE::linear, done, change);
         },
         {10.0f, 15.0f, 20.0f, 20.0f},
         4},
        // An authored curve ends on curve(1), which is not the end value here.
        {"curve",
         [](auto done, auto change) {
             // Half way the curve gives 0.25, so 10 * 0.25 = 2.5 is reported; at the end it gives
             // 0.5, so 5 comes twice and 10 is not reached.
             return Tween::TweenFloat(0.0f, 10.0f, 0.5f, false, AnimationCurve::Linear(0, 0, 1, 0.5f), done,
                                      change);
         },
         {2.5f, 5.0f, 5.0f},
         2},
        // A zero time finishes at the first step without dividing by zero.
        {"instant",
         [](auto done, auto change) {
             return Tween::TweenFloat(3.0f, 4.0f, 0.0f, false, EASING_TYPE::easeInQuad, done, change);
         },
         {4.0f, 4.0f},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> values;
        int frame = 0, doneAt = -1;
        RoutineHandle h = Start(c.make([&] { doneAt = frame; }, [&](float v) { values.push_back(v); }));
        while (h.IsRunning() && frame < 20) {
            ++frame;
            Step();
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(doneAt, c.doneAt);
    }
}

TEST_F(UtilTween, UnscaledTweensAndDelaysRunWhilePaused) {
    std::vector<float> scaled, real;
    engine::Time::SetTimeScale(0.0f);
    // This step must come before the tweens start: the first report would otherwise use the
    // earlier frame time of 0.25 s and move the scaled tween to 0.5.
    Step();  // the paused frame: its scaled frame time is 0
    Start(Tween::TweenFloat(0.0f, 1.0f, 0.5f, false, EASING_TYPE::linear, nullptr,
                            [&](float v) { scaled.push_back(v); }));
    Start(Tween::TweenFloat(0.0f, 1.0f, 0.5f, 0.25f, true, EASING_TYPE::linear, nullptr,
                            [&](float v) { real.push_back(v); }));
    Step(4);
    EXPECT_EQ(scaled, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));  // frozen at t = 0
    EXPECT_EQ(real, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(UtilTween, NodeTweensSetScaleAndAnglesAndSkipAnUnchangedAxis) {
    bool rotated = false, scaled = false;
    Start(Tween::TweenRotate(node, {0, 0, 0}, {0, 0, 90}, 0.5f, EASING_TYPE::easeOutBack,
                             [&] { rotated = true; }));
    // The 3D easeOutBack overshoots by 0 at val 0.5.
    EXPECT_FLOAT_EQ(node->localEulerAngles().z, 90.0f);
    Step(2);
    EXPECT_TRUE(rotated);
    EXPECT_EQ(node->localEulerAngles(), (Vector3{0, 0, 90}));

    Start(Tween::TweenScale(node, {1, 1, 1}, {3, 3, 1}, 1.0f, AnimationCurve::Linear(0, 0, 1, 1),
                            [&] { scaled = true; }));
    EXPECT_FLOAT_EQ(node->localScale().x, 1.5f);
    Step(4);
    EXPECT_TRUE(scaled);
    EXPECT_EQ(node->localScale(), (Vector3{3, 3, 1}));

    // Ping-pong scale: x grows and returns, y stays (end == start), ends on start.
    std::vector<Vector3> scales;
    bool pulsed = false;
    // The node still has y = 3 from the tween above, so reading y = 2 in the first sample shows
    // that start is applied even on an axis that does not move.
    Start(Tween::TweenScalePingPong(node, {1, 2, 1}, {2, 2, 1}, 1.0f, false, EASING_TYPE::easeInQuad,
                                    [&] { pulsed = true; }));
    for (int k = 0; k < 4; ++k) {
        // Sampled before the step, so scales[0] is what the start call set: half way up, the
        // quadratic ease gives 0.25, hence x = 1.25.
        scales.push_back(node->localScale());
        Step();
    }
    EXPECT_TRUE(pulsed);
    EXPECT_FLOAT_EQ(scales[1].x, 2.0f);  // peak at half the cycle
    EXPECT_FLOAT_EQ(scales[0].x, 1.25f);
    for (const Vector3& s : scales) {
        EXPECT_EQ(s.y, 2.0f);
    }
    EXPECT_EQ(node->localScale(), (Vector3{1, 2, 1}));
}

TEST_F(UtilTween, ImageColourTweenEndsQuietlyWithItsImage) {
    FakeImage* image = w.Make("image")->AddBehaviour<FakeImage>();
    int done = 0;
    Start(Tween::TweenColorUIImage(image, Color::Clear(), Color(1, 1, 1, 1), 1.0f, EASING_TYPE::linear,
                                   [&] { ++done; }));
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
    Step(4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(image->color, Color(1, 1, 1, 1));

    Start(Tween::TweenColorUIImage(image, Color::Black(), Color::White(), 1.0f, EASING_TYPE::linear,
                                   [&] { ++done; }));
    // Destroying the image's node ends the tween without its done callback: the count stays at 1
    // after 2.5 s, well past the tween's one second.
    image->node()->Destroy();
    Step(10);
    EXPECT_EQ(done, 1);

    // The setter form, for views that tint something other than one image.
    Color seen;
    Start(Tween::TweenColorUIImage([&](Color c) { seen = c; }, Color::Black(), Color(0, 0, 1, 1), 0.5f,
                                   EASING_TYPE::linear, [&] { ++done; }));
    Step(2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(seen, Color(0, 0, 1, 1));
}

TEST_F(UtilTween, MissingOnChangeIsLoggedAndTheTweenStillCompletes) {
    // Created before the tween, so that a message logged during the start call is caught too.
    engine::LogCapture log;
    bool done = false;
    Start(Tween::TweenFloat(
        0.0f, 1.0f, 0.25f, false, EASING_TYPE::linear, [&] { done = true; }, nullptr));
    Step(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains("TweenFloat"));
}
