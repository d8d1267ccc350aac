#include "util/Move.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Rng.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Util {
namespace {

using engine::Log;
using engine::NextFrame;
using engine::Node;
using engine::Ref;
using engine::Routine;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using engine::math::Clamp01;
using Callback = Move::Callback;
using PositionCallback = Move::PositionCallback;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

float FrameDelta(bool unscaled) {
    return unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
}

void Place(Node& node, Vector3 p, bool isWorld) {
    if (isWorld) {
        node.SetPosition(p);
    } else {
        node.SetLocalPosition(p);
    }
}

void Call(const Callback& fn) {
    if (fn) {
        fn();
    }
}

void WarnNoNode(const char* what) {
    Log::Warning(std::string(what) + ": no node to move");
}

// --- straight moves ---------------------------------------------------------------------------------

Routine MoveBySpeedRun(Ref<Node> target, Vector3 from, Vector3 to, bool isWorld, bool unscaled, float delay,
                       float speed, EASING_TYPE type, Callback onComplete) {
    if (delay > 0.0f) {
        if (unscaled) {
            co_await engine::WaitForSecondsRealtime(delay);
        } else {
            co_await engine::WaitForSeconds(delay);
        }
    }
    Node* node = target.Get();
    if (!node) {
        co_return;
    }
    const float duration = Move::SpeedDuration(Vector3::Distance(from, to), speed, "MoveBySpeed");
    float t = 0.0f;
    Place(*node, EasingCurve::GetValue(from, to, 0.0f, type), isWorld);
    co_await NextFrame();
    for (;;) {
        node = target.Get();
        if (!node) {
            co_return;
        }
        t += Move::StepShare(duration, unscaled);
        if (t >= 1.0f) {
            break;
        }
        Place(*node, EasingCurve::GetValue(from, to, t, type), isWorld);
        co_await NextFrame();
    }
    Place(*node, to, isWorld);
    Call(onComplete);
}

Routine MoveBySpeedPointRun(Vector3 from, Vector3 to, float speed, PositionCallback onChangePosi,
                            Callback onComplete) {
    const float duration = Move::SpeedDuration(Vector3::Distance(from, to), speed, "MoveBySpeed");
    float t = 0.0f;
    if (onChangePosi) {
        onChangePosi(from);
    }
    co_await NextFrame();
    for (;;) {
        t += Move::StepShare(duration, false);
        if (t >= 1.0f) {
            break;
        }
        if (onChangePosi) {
            onChangePosi(Vector3::Lerp(from, to, Clamp01(t)));
        }
        co_await NextFrame();
    }
    if (onChangePosi) {
        onChangePosi(to);
    }
    Call(onComplete);
}

Routine MoveBySpeedCurveRun(Ref<Node> target, Vector3 from, Vector3 to, bool isWorld, float speed,
                            AnimationCurve curve, Callback onComplete) {
    const float duration = Move::SpeedDuration(Vector3::Distance(from, to), speed, "MoveBySpeed");
    float t = 0.0f;
    while (t < 1.0f) {
        Node* node = target.Get();
        if (!node) {
            co_return;
        }
        t += Move::StepShare(duration, false);
        Place(*node, Vector3::Lerp(from, to, Clamp01(curve.Evaluate(t))), isWorld);
        co_await NextFrame();
    }
    if (Node* node = target.Get()) {
        Place(*node, to, isWorld);
        Call(onComplete);
    }
}

// `path(t)` gives the position for progress t. Unlike the other motions this one still reports
// completion when its node is gone: callers count on it to release what they track.
template <class Path>
Routine MoveByTimeRun(Ref<Node> target, Vector3 to, bool isWorld, float delay, float time, bool unscaled,
                      Path path, Callback onComplete) {
    if (delay > 0.0f) {
        co_await engine::WaitForSeconds(delay);
    }
    float t = 0.0f;
    for (;;) {
        Node* node = target.Get();
        if (!node || t >= 1.0f) {
            break;
        }
        t += Move::StepShare(time, unscaled);
        Place(*node, path(t), isWorld);
        co_await NextFrame();
    }
    if (Node* node = target.Get()) {
        Place(*node, to, isWorld);
    }
    Call(onComplete);
}

Routine ParabolaRun(Ref<Node> target, Vector3 moveDelta, float arriveTime, bool unscaled,
                    Callback onComplete) {
    Node* node = target.Get();
    if (!node) {
        co_return;
    }
    if (!(arriveTime > 0.0f)) {
        Log::Warning("MoveParabolaTopPoint: arrive time " + std::to_string(arriveTime) +
                     " is not positive; ending at once");
        Call(onComplete);
        co_return;
    }
    if (!(moveDelta.y > 0.0f)) {
        Log::Warning("MoveParabolaTopPoint: a throw with no upward part never falls below the screen");
    }
    const Vector3 from = node->localPosition();
    const float g = 2.0f * moveDelta.y;
    const float v = std::sqrt(2.0f * g * moveDelta.y);
    float elapsed = 0.0f;
    for (;;) {
        node = target.Get();
        if (!node) {
            co_return;
        }
        if (node->position().y <= -10.0f) {
            break;
        }
        elapsed += FrameDelta(unscaled);
        const float p = elapsed / arriveTime;
        node->SetLocalPosition({from.x + p * moveDelta.x, from.y + v * p - 0.5f * g * p * p, 0.0f});
        co_await NextFrame();
    }
    Call(onComplete);
}

// --- Bezier paths ------------------------------------------------------------------------------------

// Gives every level its size for the control points of level 0 (allocates only when they differ).
bool PrepareBezier(BezierArray& a, const char* what) {
    if (a.empty() || a[0].empty()) {
        return false;
    }
    const std::size_t n = a[0].size();
    bool repaired = a.size() != n;
    a.resize(n);
    for (std::size_t k = 1; k < n; ++k) {
        if (a[k].size() != n - k) {
            repaired = true;
            a[k].resize(n - k);
        }
    }
    if (repaired && what) {
        Log::Warning(std::string(what) + ": control-point levels did not match level 0; rebuilt");
    }
    return true;
}

// The three kinds of receiver: a node, a point callback, a point-and-t callback.
struct NodeSink {
    Ref<Node> node;
    bool isWorld = false;
    std::function<void(float)> onUpdate;

    bool Put(Vector3 p) {
        Node* n = node.Get();
        if (!n) {
            return false;
        }
        Place(*n, p, isWorld);
        return true;
    }
    bool Start(Vector3 p) { return Put(p); }
    bool Step(Vector3 p, float t) {
        if (!Put(p)) {
            return false;
        }
        if (onUpdate) {
            onUpdate(t);
        }
        return true;
    }
    bool Finish(Vector3 p) { return Put(p); }
};

struct PointSink {
    PositionCallback onChangePosi;

    bool Start(Vector3 p) { return Step(p, 0.0f); }
    bool Step(Vector3 p, float) {
        if (onChangePosi) {
            onChangePosi(p);
        }
        return true;
    }
    bool Finish(Vector3 p) { return Step(p, 1.0f); }
};

struct PointTimeSink {
    std::function<void(Vector3, float)> onChangePosi;

    bool Start(Vector3) { return true; }
    bool Step(Vector3 p, float t) {
        if (onChangePosi) {
            onChangePosi(p, t);
        }
        return true;
    }
    bool Finish(Vector3 p) { return Step(p, 1.0f); }
};

struct ClampParam {
    float operator()(float t) const { return Clamp01(t); }
};
struct CurveParam {
    AnimationCurve curve;
    float operator()(float t) const { return Clamp01(curve.Evaluate(t)); }
};
struct EasingParam {
    EASING_TYPE type;
    float operator()(float t) const { return Clamp01(EasingCurve::GetValue(0.0f, 1.0f, t, type)); }
};

struct GivenPath {
    BezierArrayPtr points;
    BezierArrayPtr operator()() const { return points; }
};
struct SmallPath {
    Vector3 from, to;
    BezierArrayPtr operator()() const { return Move::GetRandomBezierPosSmall(from, to); }
};
struct MissilePath {
    Vector3 from, to;
    BezierArrayPtr operator()() const { return Move::GetRandomBezierPosMissile(from, to); }
};

struct BezierTiming {
    bool bySpeed = false;
    float amount = 0.0f;  // seconds, or world units per second when bySpeed
    bool unscaled = false;
    bool capT = false;  // t itself stops at 1 (the value reported to onUpdate)
};

// Builds (or takes) the control points when the routine starts, then walks the path: start
// report, one step per frame until a frame starts with t >= 1, then the last point and onComplete.
template <class Source, class Param, class Sink>
Routine BezierRun(Source source, BezierTiming timing, Param param, Sink sink, Callback onComplete) {
    static constexpr const char* kWhat = "Bezier move";
    BezierArrayPtr points = source();
    if (!points || !PrepareBezier(*points, kWhat)) {
        Log::Warning(std::string(kWhat) + ": no control points; ending at once");
        Call(onComplete);
        co_return;
    }
    BezierArray& a = *points;
    const float duration = timing.bySpeed
                               ? Move::SpeedDuration(Move::GetBezierDistance(a), timing.amount, kWhat)
                               : timing.amount;
    if (!sink.Start(a[0][0])) {
        co_return;
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += Move::StepShare(duration, timing.unscaled);
        if (timing.capT) {
            t = std::min(t, 1.0f);
        }
        if (!sink.Step(Move::EvaluateBezier(a, param(t)), t)) {
            co_return;
        }
        co_await NextFrame();
    }
    if (!sink.Finish(a.back()[0])) {
        co_return;
    }
    Call(onComplete);
}

// --- homing ----------------------------------------------------------------------------------------

struct FixedGoal {
    Vector3 to;
    Vector3 operator()(Vector3) { return to; }
};
struct NodeGoal {
    Ref<Node> to;
    Vector3 last;
    bool seen = false;
    // Without a node ever seen the flight ends where it is.
    Vector3 operator()(Vector3 fallback) {
        if (Node* n = to.Get()) {
            last = n->position();
            seen = true;
        }
        return seen ? last : fallback;
    }
};

template <class Goal>
Routine HomingRun(Ref<Node> target, Goal goal, Vector2 startDirection, float directChangeSpeed,
                  float moveSpeed, std::function<void(Vector2)> onChangeDirection, Callback onComplete) {
    float blend = 0.0f;
    for (;;) {
        Node* node = target.Get();
        if (!node) {
            co_return;
        }
        const float dt = Time::deltaTime();
        const Vector3 pos = node->position();
        const Vector3 dest = goal(pos);
        const Vector2 offset = dest.xy() - pos.xy();
        const float travel = dt * moveSpeed;
        if (offset.Length() <= travel || offset.SqrLength() == 0.0f) {
            node->SetPosition({dest.x, dest.y, pos.z});
            Call(onComplete);
            co_return;
        }
        blend = std::min(blend + dt * directChangeSpeed, 1.0f);
        // The raw offset is blended, not its direction, so the turn is quick while the goal is far.
        const Vector2 direction = (startDirection + (offset - startDirection) * blend).Normalized();
        node->SetPosition({pos.x + direction.x * travel, pos.y + direction.y * travel, pos.z});
        if (onChangeDirection) {
            onChangeDirection(direction);
        }
        co_await NextFrame();
    }
}

}  // namespace

// --- public operations ---------------------------------------------------------------------------------

Routine Move::MoveBySpeed(Node* target, Vector3 from, Vector3 to, bool isWorld, bool isUnscaleTime,
                          float speed, EASING_TYPE type, Callback onComplete) {
    if (!target) {
        WarnNoNode("MoveBySpeed");
    }
    return MoveBySpeedRun(target, from, to, isWorld, isUnscaleTime, 0.0f, speed, type, std::move(onComplete));
}

Routine Move::MoveBySpeed(Vector3 from, Vector3 to, float speed, PositionCallback onChangePosi,
                          Callback onComplete) {
    return MoveBySpeedPointRun(from, to, speed, std::move(onChangePosi), std::move(onComplete));
}

Routine Move::MoveBySpeed(Node* target, Vector3 from, Vector3 to, bool isWorld, bool isUnscaleTime,
                          float delay, float speed, EASING_TYPE type, Callback onComplete) {
    if (!target) {
        WarnNoNode("MoveBySpeed");
    }
    return MoveBySpeedRun(target, from, to, isWorld, isUnscaleTime, delay, speed, type,
                          std::move(onComplete));
}

Routine Move::MoveBySpeed(Node* target, Vector3 from, Vector3 to, bool isWorld, float speed,
                          AnimationCurve animationCurve, Callback onComplete) {
    if (!target) {
        WarnNoNode("MoveBySpeed");
    }
    return MoveBySpeedCurveRun(target, from, to, isWorld, speed, std::move(animationCurve),
                               std::move(onComplete));
}

Routine Move::MoveByTime(Node* target, Vector3 from, Vector3 to, bool isWorld, float time, EASING_TYPE type,
                         Callback onComplete, bool isUnscaledTIme) {
    return MoveByTime(target, from, to, isWorld, 0.0f, time, type, std::move(onComplete), isUnscaledTIme);
}

Routine Move::MoveByTime(Node* target, Vector3 from, Vector3 to, bool isWorld, float delay, float time,
                         EASING_TYPE type, Callback onComplete, bool isUnscaledTIme) {
    if (!target) {
        WarnNoNode("MoveByTime");
    }
    auto path = [from, to, type](float t) { return EasingCurve::GetValue(from, to, t, type); };
    return MoveByTimeRun(target, to, isWorld, delay, time, isUnscaledTIme, path, std::move(onComplete));
}

Routine Move::MoveByTime(Node* target, Vector3 from, Vector3 to, bool isWorld, float time,
                         AnimationCurve animationCurve, Callback onComplete) {
    if (!target) {
        WarnNoNode("MoveByTime");
    }
    auto path = [from, to, curve = std::move(animationCurve)](float t) {
        return from + (to - from) * curve.Evaluate(t);
    };
    return MoveByTimeRun(target, to, isWorld, 0.0f, time, false, std::move(path), std::move(onComplete));
}

Routine Move::MoveParabolaTopPoint(Node* target, Vector3 moveDelta, float arriveTime, bool isUnscaleTime,
                                   Callback onComplete) {
    if (!target) {
        WarnNoNode("MoveParabolaTopPoint");
    }
    return ParabolaRun(target, moveDelta, arriveTime, isUnscaleTime, std::move(onComplete));
}

Routine Move::BezierMoveByTime(Vector3 from, Vector3 to, float moveTime, PositionCallback onChangePosi,
                               Callback onComplete) {
    return BezierRun(SmallPath{from, to}, BezierTiming{false, moveTime, false, false}, ClampParam{},
                     PointSink{std::move(onChangePosi)}, std::move(onComplete));
}

Routine Move::BezierMoveByTime(BezierArrayPtr array_move, float moveTime, AnimationCurve curve,
                               std::function<void(Vector3, float)> onChangePosi, Callback onComplete) {
    return BezierRun(GivenPath{std::move(array_move)}, BezierTiming{false, moveTime, false, false},
                     CurveParam{std::move(curve)}, PointTimeSink{std::move(onChangePosi)},
                     std::move(onComplete));
}

Routine Move::BezierMoveByTime(Node* target, BezierArrayPtr array_move, bool isWorld, float moveTime,
                               Callback onComplete) {
    if (!target) {
        WarnNoNode("BezierMoveByTime");
    }
    return BezierRun(GivenPath{std::move(array_move)}, BezierTiming{false, moveTime, false, false},
                     ClampParam{}, NodeSink{target, isWorld, nullptr}, std::move(onComplete));
}

Routine Move::BezierMoveBySpeed(BezierArrayPtr arrayMove, float moveSpeed, PositionCallback onChangePosi,
                                Callback onComplete) {
    return BezierRun(GivenPath{std::move(arrayMove)}, BezierTiming{true, moveSpeed, false, false},
                     ClampParam{}, PointSink{std::move(onChangePosi)}, std::move(onComplete));
}

Routine Move::BezierMoveBySpeed(Vector3 from, Vector3 to, float moveSpeed, PositionCallback onChangePosi,
                                Callback onComplete) {
    return BezierRun(MissilePath{from, to}, BezierTiming{true, moveSpeed, false, false}, ClampParam{},
                     PointSink{std::move(onChangePosi)}, std::move(onComplete));
}

Routine Move::BezierMoveBySpeed(Node* target, BezierArrayPtr array_move, bool isUnscaledTime, bool isWorld,
                                float moveSpeed, Callback onComplete) {
    if (!target) {
        WarnNoNode("BezierMoveBySpeed");
    }
    return BezierRun(GivenPath{std::move(array_move)}, BezierTiming{true, moveSpeed, isUnscaledTime, false},
                     ClampParam{}, NodeSink{target, isWorld, nullptr}, std::move(onComplete));
}

Routine Move::BezierMoveBySpeed(Node* target, BezierArrayPtr array_move, bool isWorld, float moveSpeed,
                                EASING_TYPE easingType, Callback onComplete) {
    if (!target) {
        WarnNoNode("BezierMoveBySpeed");
    }
    return BezierRun(GivenPath{std::move(array_move)}, BezierTiming{true, moveSpeed, false, false},
                     EasingParam{easingType}, NodeSink{target, isWorld, nullptr}, std::move(onComplete));
}

Routine Move::BezierMoveBySpeed(Node* moveTarget, BezierArrayPtr array_move, bool isWorld, float moveSpeed,
                                std::function<void(float)> onUpdate, Callback onComplete) {
    if (!moveTarget) {
        WarnNoNode("BezierMoveBySpeed");
    }
    return BezierRun(GivenPath{std::move(array_move)}, BezierTiming{true, moveSpeed, false, true},
                     ClampParam{}, NodeSink{moveTarget, isWorld, std::move(onUpdate)}, std::move(onComplete));
}

Routine Move::MoveCurveToMovingTarget(Node* target, Vector3 to, Vector2 startDirection,
                                      float directChangeSpeed, float moveSpeed,
                                      std::function<void(Vector2)> onChangeDirection, Callback onComplete) {
    if (!target) {
        WarnNoNode("MoveCurveToMovingTarget");
    }
    return HomingRun(target, FixedGoal{to}, startDirection, directChangeSpeed, moveSpeed,
                     std::move(onChangeDirection), std::move(onComplete));
}

Routine Move::MoveCurveToMovingTarget(Node* target, Node* to, Vector2 startDirection, float directChangeSpeed,
                                      float moveSpeed, std::function<void(Vector2)> onChangeDirection,
                                      Callback onComplete) {
    if (!target) {
        WarnNoNode("MoveCurveToMovingTarget");
    }
    if (!to) {
        Log::Warning("MoveCurveToMovingTarget: no destination node; the flight ends where it is");
    }
    return HomingRun(target, NodeGoal{to, {}, false}, startDirection, directChangeSpeed, moveSpeed,
                     std::move(onChangeDirection), std::move(onComplete));
}

// --- control points -------------------------------------------------------------------------------------

BezierArrayPtr Move::CreateBezierArray(std::vector<Vector3> controlPoints) {
    auto a = std::make_shared<BezierArray>();
    const std::size_t n = controlPoints.size();
    a->reserve(n);
    a->push_back(std::move(controlPoints));
    for (std::size_t k = 1; k < n; ++k) {
        a->emplace_back(n - k);
    }
    return a;
}

float Move::StepShare(float duration, bool unscaled) {
    if (!(duration > 0.0f)) {
        return kInfinity;
    }
    return FrameDelta(unscaled) / duration;
}

float Move::SpeedDuration(float distance, float speed, const char* what) {
    if (!(distance > 0.0f)) {
        return 0.0f;
    }
    if (!(speed > 0.0f)) {
        if (speed < 0.0f || std::isnan(speed)) {
            Log::Warning(std::string(what) + ": speed " + std::to_string(speed) +
                         " is not positive; not moving");
        }
        return kInfinity;
    }
    return distance / speed;
}

Vector3 Move::RandomSmallMiddle(Vector3 from, Vector3 to) {
    engine::Rng& rng = engine::Rng::Global();
    const int side = rng.Range(0, 1);
    const float r = rng.Range(0.33f, 0.66f);
    return {side == 1 ? to.x : from.x, from.y + (to.y - from.y) * r, from.z};
}

Vector3 Move::RandomMissileMiddle(Vector3 from, Vector3 to) {
    // Back away from the target first, then swing out two units to one side.
    const Vector2 d = (from.xy() - to.xy()).Normalized();
    const int side = engine::Rng::Global().Range(0, 1);
    const Vector2 n = side == 0 ? Vector2{d.y, -d.x} : Vector2{-d.y, d.x};
    return {from.x + d.x + 2.0f * n.x, from.y + d.y + 2.0f * n.y, from.z};
}

BezierArrayPtr Move::GetRandomBezierPosSmall(Vector3 from, Vector3 to) {
    return CreateBezierArray({from, RandomSmallMiddle(from, to), to});
}

BezierArrayPtr Move::GetRandomBezierPosSmall(Vector3 from, Vector3 secPosi, Vector3 to) {
    return CreateBezierArray({from, secPosi, to});
}

BezierArrayPtr Move::GetRandomBezierPosMissile(Vector3 from, Vector3 to) {
    return CreateBezierArray({from, RandomMissileMiddle(from, to), to});
}

BezierArrayPtr Move::GetRandomBezierPos(Vector3 from, Vector3 to) {
    using engine::math::kDeg2Rad;
    using engine::math::kRad2Deg;
    engine::Rng& rng = engine::Rng::Global();
    const Vector3 diff = to - from;
    const float a = std::atan2(diff.y, diff.x) * kRad2Deg;
    const float length = diff.Length();
    const float k = rng.Range(length / 3.0f, length * 2.0f / 3.0f);
    const int side = rng.Range(0, 1);
    const float b = side == 1 ? a - 90.0f : a + 90.0f;
    const Vector3 middle{from.x + k * std::cos(a * kDeg2Rad) + 0.5f * length * std::cos(b * kDeg2Rad),
                         from.y + k * std::sin(a * kDeg2Rad) + 0.5f * length * std::sin(b * kDeg2Rad),
                         from.z};
    return CreateBezierArray({from, middle, to});
}

Vector3 Move::EvaluateBezier(BezierArray& arrayMove, float u) {
    if (!PrepareBezier(arrayMove, "EvaluateBezier")) {
        return {};
    }
    if (!(u > 0.0f)) {  // also NaN
        u = 0.0f;
    }
    const bool atEnd = u >= 1.0f;
    const std::size_t n = arrayMove.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto& level = arrayMove[i];
        auto& next = arrayMove[i + 1];
        for (std::size_t j = 0; j + 1 < level.size(); ++j) {
            // At u = 1 take the later point as it is, so a path ends exactly on its last control point.
            next[j] = atEnd ? level[j + 1] : level[j] + (level[j + 1] - level[j]) * u;
        }
    }
    return arrayMove[n - 1][0];
}

float Move::GetBezierDistance(BezierArray& arrayMove) {
    if (!PrepareBezier(arrayMove, "GetBezierDistance")) {
        return 0.0f;
    }
    constexpr int kSamples = 20;
    Vector3 previous = arrayMove[0][0];
    float u = 0.0f;
    float distance = 0.0f;
    for (int k = 1; k <= kSamples; ++k) {
        u += 0.05f;
        const Vector3 point = EvaluateBezier(arrayMove, k == kSamples ? 1.0f : std::min(u, 1.0f));
        distance += Vector3::Distance(previous, point);
        previous = point;
    }
    return distance;
}

}  // namespace Util
