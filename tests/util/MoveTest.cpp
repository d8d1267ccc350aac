#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "util/Move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using engine::Node;
using engine::Routine;
using engine::RoutineHandle;
using engine::Vector2;
using engine::Vector3;
using Util::AnimationCurve;
using Util::BezierArray;
using Util::EASING_TYPE;
using Util::EasingCurve;
using Util::Move;

namespace {

struct Host : engine::Behaviour {};

// Power-of-two frame time, so progress sums are exact and frame counts are not at rounding's mercy.
constexpr float kDt = 0.25f;

// The routines are owned by a behaviour on another node, so the moving node can be destroyed
// under a running motion.
class UtilMove : public ::testing::Test {
protected:
    void SetUp() override {
        host = w.Make("host")->AddBehaviour<Host>();
        node = w.Make("mover");
        node->SetLocalPosition({-1.0f, 0.0f, 0.0f});
        w.Step(1, kDt);  // routines start inside a frame that has a frame time, as in the game
    }
    RoutineHandle Start(Routine r) { return host->StartRoutine(std::move(r)); }
    void Step(int frames = 1) { w.Step(frames, kDt); }

    testing_support::TestWorld w;
    Host* host = nullptr;
    Node* node = nullptr;
};

void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

TEST_F(UtilMove, ByTimeCompletesTheFrameAfterArrivalBySpeedOnArrival) {
    const Vector3 from{0, 0, 0}, to{1, 0, 0};
    float reported = -1.0f;  // the point form reports instead of moving the node
    struct Case {
        std::string name;
        std::function<Routine(Move::Callback)> make;
        std::vector<float> x;  // node x (or reported x) right after the start and after each frame
        int doneAt;            // frame whose step called onComplete (0 = the calling frame)
        bool point = false;
    };
    auto ex = [](float v) { return EasingCurve::GetValue(0.0f, 1.0f, v, EASING_TYPE::easeOutExpo); };
    const std::vector<Case> cases = {
        {"MoveByTime linear",
         [&](Move::Callback done) {
             return Move::MoveByTime(node, from, to, false, 1.0f, EASING_TYPE::linear, done);
         },
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f},
         4},
        // The last eased step stops short (1 - 2^-10); the end step still places the exact end.
        {"MoveByTime easeOutExpo",
         [&](Move::Callback done) {
             return Move::MoveByTime(node, from, to, false, 1.0f, EASING_TYPE::easeOutExpo, done);
         },
         {ex(0.25f), ex(0.5f), ex(0.75f), 0.9990234f, 1.0f},
         4},
        {"MoveByTime delayed",
         [&](Move::Callback done) {
             return Move::MoveByTime(node, from, to, false, 0.5f, 0.5f, EASING_TYPE::linear, done);
         },
         {-1.0f, -1.0f, 0.5f, 1.0f, 1.0f},
         4},
        {"MoveBySpeed",
         [&](Move::Callback done) {
             return Move::MoveBySpeed(node, from, to, false, false, 1.0f, EASING_TYPE::linear, done);
         },
         {0.0f, 0.25f, 0.5f, 0.75f, 1.0f},
         4},
        {"MoveBySpeed easeOutExpo",
         [&](Move::Callback done) {
             return Move::MoveBySpeed(node, from, to, false, false, 1.0f, EASING_TYPE::easeOutExpo, done);
         },
         {ex(0.0f), ex(0.25f), ex(0.5f), ex(0.75f), 1.0f},
         4},
        {"MoveBySpeed delayed",
         [&](Move::Callback done) {
             return Move::MoveBySpeed(node, from, to, false, false, 0.5f, 2.0f, EASING_TYPE::linear, done);
         },
         {-1.0f, -1.0f, 0.0f, 0.5f, 1.0f},
         4},
        {"MoveBySpeed point",
         [&](Move::Callback done) {
             return Move::MoveBySpeed(
                 from, to, 1.0f, [&](Vector3 p) { reported = p.x; }, done);
         },
         {0.0f, 0.25f, 0.5f, 0.75f, 1.0f},
         4,
         true},
        {"MoveBySpeed curve",
         [&](Move::Callback done) {
             return Move::MoveBySpeed(node, from, to, false, 1.0f, AnimationCurve::Linear(0, 0, 1, 1), done);
         },
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->SetLocalPosition({-1.0f, 0.0f, 0.0f});
        reported = -1.0f;
        int frame = 0, doneAt = -1, calls = 0;
        RoutineHandle h = Start(c.make([&] {
            doneAt = frame;
            ++calls;
        }));
        for (std::size_t k = 0; k < c.x.size(); ++k) {
            if (k > 0) {
                ++frame;
                Step();
            }
            float x = c.point ? reported : node->localPosition().x;
            EXPECT_FLOAT_EQ(x, c.x[k]) << "frame " << k;
        }
        EXPECT_EQ(doneAt, c.doneAt);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(c.point ? reported : node->localPosition().x, 1.0f);  // exactly the destination
    }
}

TEST_F(UtilMove, ZeroDistanceEndsNextFrameAndZeroSpeedNeverAdvances) {
    const Vector3 here{2, 3, 0};
    bool done = false;
    engine::Time::SetTimeScale(0.0f);  // even a paused game: the step of a zero-length move is infinite
    Start(Move::MoveBySpeed(node, here, here, true, false, 5.0f, EASING_TYPE::easeInQuad,
                            [&] { done = true; }));
    EXPECT_EQ(node->position(), here);
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(node->position(), here);
    engine::Time::SetTimeScale(1.0f);

    bool bezierDone = false;
    Start(Move::BezierMoveBySpeed(Move::CreateBezierArray({here, here, here}), 3.0f, nullptr,
                                  [&] { bezierDone = true; }));
    EXPECT_FALSE(bezierDone);
    Step();
    EXPECT_TRUE(bezierDone);

    engine::LogCapture log;
    for (float speed : {0.0f, -2.0f}) {
        SCOPED_TRACE(speed);
        node->SetLocalPosition({});
        bool ended = false;
        RoutineHandle h = Start(Move::MoveBySpeed(node, {0, 0, 0}, {1, 0, 0}, false, false, speed,
                                                  EASING_TYPE::linear, [&] { ended = true; }));
        Step(200);
        EXPECT_TRUE(h.IsRunning());
        EXPECT_FALSE(ended);
        EXPECT_EQ(node->localPosition(), Vector3{});
        host->StopRoutine(h);
    }
    EXPECT_EQ(log.Lines(), 1);  // only the negative speed is a caller's mistake worth a line
    EXPECT_TRUE(log.Contains("MoveBySpeed"));
}

TEST_F(UtilMove, StoppingEarlyLeavesTheNodeWhereItWasAndCallsNothing) {
    auto curve = Move::CreateBezierArray({{0, 0, 0}, {2, 4, 0}, {4, 0, 0}});
    struct Case {
        std::string name;
        std::function<Routine(Move::Callback)> make;
    };
    const std::vector<Case> cases = {
        {"MoveByTime",
         [&](Move::Callback done) {
             return Move::MoveByTime(node, {0, 0, 0}, {4, 0, 0}, false, 1.0f, EASING_TYPE::easeInOutQuad,
                                     done);
         }},
        {"MoveBySpeed",
         [&](Move::Callback done) {
             return Move::MoveBySpeed(node, {0, 0, 0}, {4, 0, 0}, true, false, 2.0f, EASING_TYPE::linear,
                                      done);
         }},
        {"BezierMoveByTime",
         [&](Move::Callback done) { return Move::BezierMoveByTime(node, curve, false, 1.0f, done); }},
        {"MoveCurveToMovingTarget",
         [&](Move::Callback done) {
             return Move::MoveCurveToMovingTarget(node, Vector3{9, 9, 0}, {1, 0}, 1.0f, 2.0f, nullptr, done);
         }},
        {"MoveParabolaTopPoint",
         [&](Move::Callback done) {
             return Move::MoveParabolaTopPoint(node, {1, 2, 0}, 1.0f, false, done);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->SetLocalPosition({});
        bool done = false;
        RoutineHandle h = Start(c.make([&] { done = true; }));
        Step(2);
        const Vector3 where = node->localPosition();
        EXPECT_NE(where, Vector3{});
        host->StopRoutine(h);
        Step(20);
        EXPECT_EQ(node->localPosition(), where);
        EXPECT_FALSE(done);
    }
}

TEST_F(UtilMove, ByTimeStillCompletesWhenItsNodeIsDestroyedOthersEndQuietly) {
    Node* other = w.Make("other");
    int byTime = 0, bySpeed = 0;
    RoutineHandle a = Start(
        Move::MoveByTime(node, {0, 0, 0}, {5, 0, 0}, false, 1.0f, EASING_TYPE::linear, [&] { ++byTime; }));
    RoutineHandle b = Start(Move::MoveBySpeed(other, {0, 0, 0}, {5, 0, 0}, false, false, 1.0f,
                                              EASING_TYPE::linear, [&] { ++bySpeed; }));
    Step();
    node->Destroy();
    other->Destroy();
    Step();  // both nodes are removed at the end of this frame
    EXPECT_EQ(byTime, 0);
    Step();
    EXPECT_EQ(byTime, 1);
    EXPECT_EQ(bySpeed, 0);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());

    // A null node is refused with a line and still completes, so what waits on it goes on.
    engine::LogCapture log;
    int nullDone = 0;
    Start(Move::MoveByTime(nullptr, {}, {1, 0, 0}, false, 1.0f, EASING_TYPE::linear, [&] { ++nullDone; }));
    EXPECT_EQ(nullDone, 1);
    EXPECT_TRUE(log.Contains("MoveByTime"));
}

TEST_F(UtilMove, ByTimeDelayIsAlwaysScaledTheMotionMayBeReal) {
    bool done = false;
    engine::Time::SetTimeScale(0.0f);
    Start(Move::MoveByTime(
        node, {0, 0, 0}, {1, 0, 0}, false, 0.5f, 0.5f, EASING_TYPE::linear, [&] { done = true; }, true));
    Step(20);
    EXPECT_EQ(node->localPosition().x, -1.0f);  // the scaled delay never passes while paused
    engine::Time::SetTimeScale(1.0f);
    Step(2);
    EXPECT_EQ(node->localPosition().x, 0.5f);
    engine::Time::SetTimeScale(0.0f);
    Step();  // the motion itself runs on real time
    EXPECT_EQ(node->localPosition().x, 1.0f);
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

TEST_F(UtilMove, ParabolaPeaksAtTheTopPointThenFallsOffTheScreen) {
    node->SetLocalPosition({1.0f, 0.0f, 3.0f});
    bool done = false;
    float top = -100.0f;
    int frames = 0;
    Start(Move::MoveParabolaTopPoint(node, {2.0f, 2.0f, 0.0f}, 1.0f, false, [&] { done = true; }));
    EXPECT_EQ(node->localPosition().z, 0.0f);
    while (!done && frames < 200) {
        top = std::max(top, node->localPosition().y);
        if (node->localPosition().y == 2.0f) {
            EXPECT_FLOAT_EQ(node->localPosition().x, 3.0f);  // from + moveDelta
        }
        Step();
        ++frames;
    }
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(top, 2.0f);
    EXPECT_LE(node->position().y, -10.0f);
    EXPECT_GT(node->position().y, -20.0f);  // ends at the first frame below the line, not later
}

TEST(UtilBezier, DistanceAndEvaluationOfControlPointArrays) {
    struct Case {
        std::vector<Vector3> points;
        float length;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2.0f},
        {{{0, 0, 0}, {3, 4, 0}}, 5.0f},
        {{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}, 3.0f * std::sqrt(3.0f)},
        {{{7, 7, 7}}, 0.0f},
        {{}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points.size());
        auto a = Move::CreateBezierArray(c.points);
        EXPECT_NEAR(Move::GetBezierDistance(*a), c.length, 1e-5f);
        if (!c.points.empty()) {
            EXPECT_EQ(Move::EvaluateBezier(*a, 0.0f), c.points.front());
            EXPECT_EQ(Move::EvaluateBezier(*a, 1.0f), c.points.back());  // exactly, no rounding
            EXPECT_EQ(Move::EvaluateBezier(*a, 7.0f), c.points.back());
        }
    }
    auto q = Move::CreateBezierArray({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    ExpectNear(Move::EvaluateBezier(*q, 0.5f), {1.0f, 1.0f, 0.0f});
    ASSERT_EQ(q->size(), 3u);
    EXPECT_EQ((*q)[2].size(), 1u);

    // Only level 0 given: the scratch levels are rebuilt, with a line.
    engine::LogCapture log;
    BezierArray bare(1);
    bare[0] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_NEAR(Move::GetBezierDistance(bare), 2.0f, 1e-5f);
    EXPECT_EQ(bare.size(), 3u);
    EXPECT_TRUE(log.Contains("rebuilt"));
}

TEST(UtilBezier, GeneratorsPlaceTheMiddlePointAsDescribed) {
    engine::Rng::Global().Seed(7);
    const Vector3 from{1, 2, 0.5f}, to{5, 10, 0.0f};
    bool left = false, right = false;
    for (int k = 0; k < 50; ++k) {
        auto small = Move::GetRandomBezierPosSmall(from, to);
        ASSERT_EQ(small->size(), 3u);
        ASSERT_EQ((*small)[1].size(), 2u);
        const auto& lv = (*small)[0];
        EXPECT_EQ(lv[0], from);
        EXPECT_EQ(lv[2], to);
        EXPECT_TRUE(lv[1].x == from.x || lv[1].x == to.x);
        left |= lv[1].x == from.x;
        right |= lv[1].x == to.x;
        EXPECT_GE(lv[1].y, from.y + 8.0f * 0.33f - 1e-5f);
        EXPECT_LE(lv[1].y, from.y + 8.0f * 0.66f + 1e-5f);
        EXPECT_EQ(lv[1].z, from.z);

        // The missile first backs away one unit, then swings two units to one side.
        auto missile = Move::GetRandomBezierPosMissile(from, to);
        const Vector3 m = (*missile)[0][1] - from;
        const Vector2 back = (from.xy() - to.xy()).Normalized();
        EXPECT_NEAR(Vector2::Dot(m.xy(), back), 1.0f, 1e-5f);
        EXPECT_NEAR(m.xy().Length(), std::sqrt(5.0f), 1e-5f);

        // The free form: a point k along the chord (L/3..2L/3), then half the chord's length aside.
        auto free = Move::GetRandomBezierPos(from, to);
        const Vector2 chord = to.xy() - from.xy();
        const float length = Vector3::Distance(from, to);
        const Vector2 rel = (*free)[0][1].xy() - from.xy();
        const float along = Vector2::Dot(rel, chord.Normalized());
        EXPECT_GE(along, length / 3.0f - 1e-4f);
        EXPECT_LE(along, length * 2.0f / 3.0f + 1e-4f);
        EXPECT_NEAR((rel - chord.Normalized() * along).Length(), 0.5f * length, 1e-4f);
    }
    EXPECT_TRUE(left && right);
    auto fixed = Move::GetRandomBezierPosSmall(from, {9, 9, 9}, to);
    EXPECT_EQ((*fixed)[0][1], (Vector3{9, 9, 9}));
    // Coincident points: no direction to back away along.
    auto still = Move::GetRandomBezierPosMissile(from, from);
    EXPECT_FALSE(std::isnan((*still)[0][1].x));
}

TEST_F(UtilMove, BezierMotionsFollowTheirTimingRows) {
    // Straight "curve" along x of length 2: the point at parameter u is x = 2u.
    auto line = [] { return Move::CreateBezierArray({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}); };
    std::vector<std::string> trace;
    // Values in hundredths, so a last-bit difference in the path length does not show.
    auto put = [&](std::string what, float value) {
        trace.push_back(what + std::to_string(std::lround(value * 100)));
    };

    // By speed: 2 units at 3.2 per second, 0.4 of the path per frame (kept off t = 1, since the
    // measured length is a sum of rounded segments). Start report, then a step in the calling frame.
    Start(Move::BezierMoveBySpeed(
        line(), 3.2f, [&](Vector3 p) { put("p", p.x); }, [&] { trace.push_back("done"); }));
    Step(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"p0", "p80", "p160", "p200", "p200", "done"}));

    // Authored curve: the raw t is reported, the end reports t = 1.
    trace.clear();
    Start(Move::BezierMoveByTime(
        line(), 0.5f, AnimationCurve::Linear(0, 0, 1, 1),
        [&](Vector3 p, float t) {
            put("p", p.x);
            put("t", t);
        },
        [&] { trace.push_back("done"); }));
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"p100", "t50", "p200", "t100", "p200", "t100", "done"}));

    // onUpdate receives t capped at 1: 0.3 per frame, the fourth step reports 1, not 1.2.
    trace.clear();
    Start(Move::BezierMoveBySpeed(
        node, line(), false, 2.4f, [&](float t) { put("t", t); }, [&] { trace.push_back("done"); }));
    Step(6);
    EXPECT_EQ(trace, (std::vector<std::string>{"t30", "t60", "t90", "t100", "done"}));
    EXPECT_EQ(node->localPosition(), (Vector3{2, 0, 0}));

    // Eased parameter, clamped: easeInBack would dip behind the start; it is held at the start.
    node->SetLocalPosition({5, 5, 5});
    Start(Move::BezierMoveBySpeed(node, line(), false, 2.0f, EASING_TYPE::easeInBack, nullptr));
    EXPECT_EQ(node->localPosition(), Vector3{});
    Step(5);
    EXPECT_EQ(node->localPosition(), (Vector3{2, 0, 0}));

    // The routine keeps the array alive after the caller let go of it; it lands on the last point.
    bool landed = false;
    {
        auto arc = Move::CreateBezierArray({{0, 0, 0}, {1, 3, 0}, {2, 0, 0}});
        Start(Move::BezierMoveByTime(node, arc, true, 1.0f, [&] { landed = true; }));
    }
    Step(2);
    EXPECT_GT(node->position().y, 1.0f);
    Step(3);
    EXPECT_TRUE(landed);
    EXPECT_EQ(node->position(), (Vector3{2, 0, 0}));

    // A missing array is refused with a line; the motion completes at once.
    engine::LogCapture log;
    bool refused = false;
    Start(Move::BezierMoveBySpeed(node, nullptr, false, true, 1.0f, [&] { refused = true; }));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(log.Contains("no control points"));
}

TEST_F(UtilMove, BezierFromToUsesAFreshRandomPathEndingOnTheTarget) {
    engine::Rng::Global().Seed(3);
    bool done = false;
    std::vector<Vector3> points;
    Start(Move::BezierMoveByTime(
        Vector3{0, 0, 0}, Vector3{4, 8, 0}, 1.0f, [&](Vector3 p) { points.push_back(p); },
        [&] { done = true; }));
    Step(5);
    ASSERT_TRUE(done);
    EXPECT_EQ(points.front(), Vector3{});
    EXPECT_EQ(points.back(), (Vector3{4, 8, 0}));
    // The middle point sits on one of the two sides: the path leaves the straight line.
    bool offLine = false;
    for (const Vector3& p : points) {
        offLine |= std::fabs(p.x * 2.0f - p.y) > 1e-3f;
    }
    EXPECT_TRUE(offLine);

    points.clear();
    done = false;
    Start(Move::BezierMoveBySpeed(
        Vector3{0, 0, 0}, Vector3{0, 10, 0}, 4.0f, [&](Vector3 p) { points.push_back(p); },
        [&] { done = true; }));
    Step(60);
    ASSERT_TRUE(done);
    EXPECT_LT(points[1].y, 0.0f);  // a missile first backs away from its target
    EXPECT_EQ(points.back(), (Vector3{0, 10, 0}));
}

TEST_F(UtilMove, HomingFlightTurnsTowardsItsGoalAndSnapsOnArrival) {
    node->SetPosition({0, 0, 2});
    std::vector<Vector2> directions;
    bool done = false;
    Start(Move::MoveCurveToMovingTarget(
        node, Vector3{10, 0, 7}, {0, 1}, 1.0f, 8.0f, [&](Vector2 d) { directions.push_back(d); },
        [&] { done = true; }));
    Step(40);
    ASSERT_TRUE(done);
    EXPECT_EQ(node->position(), (Vector3{10, 0, 2}));  // x, y of the goal; its own z
    ASSERT_GE(directions.size(), 2u);
    EXPECT_GT(directions.front().y, 0.2f);  // starts out bent towards the start direction
    EXPECT_GT(directions.back().x, 0.99f);  // and ends flying straight at the goal
    for (const Vector2& d : directions) {
        EXPECT_NEAR(d.Length(), 1.0f, 1e-5f);
    }

    // A moving goal node: aimed at each frame; once gone, its last place stays the goal.
    Node* goal = w.Make("goal");
    goal->SetPosition({0, 10, 0});
    node->SetPosition({0, 0, 0});
    done = false;
    Start(Move::MoveCurveToMovingTarget(node, goal, {1, 0}, 4.0f, 4.0f, nullptr, [&] { done = true; }));
    Step(2);
    goal->SetPosition({-6, 6, 0});
    Step();
    goal->Destroy();
    Step(40);
    ASSERT_TRUE(done);
    EXPECT_EQ(node->position(), (Vector3{-6, 6, 0}));
}
