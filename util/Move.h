#pragma once

#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "util/AnimationCurve.h"
#include "util/EasingCurve.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Node;
}

namespace Util {

// Control points of a Bezier path as a jagged array: level 0 holds the n control points (first =
// start, last = end), level k holds n - k points. Levels 1..n-1 are scratch space that every
// evaluation overwrites, so one array must not drive two motions at once. Motions share ownership
// of the array, so it lives as long as the routine that reads it.
using BezierArray = std::vector<std::vector<engine::Vector3>>;
using BezierArrayPtr = std::shared_ptr<BezierArray>;

// Motion routines. Each operation only builds the routine; the owning behaviour starts it with
// StartRoutine, and its first step runs in that frame unless the row says it waits a frame.
// Stopping a routine leaves the node where the last frame put it and calls nothing. Times are
// seconds (scaled game time unless a parameter says unscaled), speeds world units per second.
// `isWorld` places the node's world position, otherwise its position relative to its parent.
// A motion whose node is destroyed ends quietly at its next frame; only MoveByTime still calls
// onComplete then. Callbacks may be empty.
class Move {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;
    using Node = engine::Node;
    using Routine = engine::Routine;
    using Callback = std::function<void()>;
    using PositionCallback = std::function<void(Vector3)>;

    // --- straight moves -----------------------------------------------------------------------------
    // Eased by `type`; duration = |to - from| / speed. Places the node at the start and waits a
    // frame; ends (node = to, then onComplete) in the frame in which t reaches 1. Zero distance ends
    // on the next frame; a speed of 0 (or less) never advances.
    static Routine MoveBySpeed(Node* target, Vector3 from, Vector3 to, bool isWorld, bool isUnscaleTime,
                               float speed, EASING_TYPE type, Callback onComplete);
    // Reports a linearly moving point instead of moving a node; scaled time.
    static Routine MoveBySpeed(Vector3 from, Vector3 to, float speed, PositionCallback onChangePosi,
                               Callback onComplete);
    // As the first form after `delay` seconds (real seconds if isUnscaleTime).
    static Routine MoveBySpeed(Node* target, Vector3 from, Vector3 to, bool isWorld, bool isUnscaleTime,
                               float delay, float speed, EASING_TYPE type, Callback onComplete);
    // Fraction = curve(t) clamped to 0..1; first step at once, ends at the first frame that starts
    // with t >= 1.
    static Routine MoveBySpeed(Node* target, Vector3 from, Vector3 to, bool isWorld, float speed,
                               AnimationCurve animationCurve, Callback onComplete);

    // Eased by `type` over `time` seconds. First step at once; the frame after t reaches 1 places
    // `to` exactly and calls onComplete. If the node is destroyed the motion ends at its next frame
    // and still calls onComplete.
    static Routine MoveByTime(Node* target, Vector3 from, Vector3 to, bool isWorld, float time,
                              EASING_TYPE type, Callback onComplete, bool isUnscaledTIme = false);
    // After `delay` scaled seconds (the wait is scaled even for an unscaled motion).
    static Routine MoveByTime(Node* target, Vector3 from, Vector3 to, bool isWorld, float delay, float time,
                              EASING_TYPE type, Callback onComplete, bool isUnscaledTIme = false);
    // node = from + (to - from) * curve(t), the curve value not clamped (it may overshoot).
    static Routine MoveByTime(Node* target, Vector3 from, Vector3 to, bool isWorld, float time,
                              AnimationCurve animationCurve, Callback onComplete);

    // Throws the node (local position) along a parabola whose top, at start + moveDelta, is reached
    // after `arriveTime`; it then falls and the routine ends with onComplete once the node's world y
    // is at or below -10.
    static Routine MoveParabolaTopPoint(Node* target, Vector3 moveDelta, float arriveTime, bool isUnscaleTime,
                                        Callback onComplete);

    // --- Bezier paths ---------------------------------------------------------------------------------
    // Through a random middle point (GetRandomBezierPosSmall); scaled time.
    static Routine BezierMoveByTime(Vector3 from, Vector3 to, float moveTime, PositionCallback onChangePosi,
                                    Callback onComplete);
    // Parameter = curve(t) clamped to 0..1; onChangePosi receives the point and the raw t (1 at the end).
    static Routine BezierMoveByTime(BezierArrayPtr array_move, float moveTime, AnimationCurve curve,
                                    std::function<void(Vector3, float)> onChangePosi, Callback onComplete);
    static Routine BezierMoveByTime(Node* target, BezierArrayPtr array_move, bool isWorld, float moveTime,
                                    Callback onComplete);

    // Duration = GetBezierDistance / moveSpeed; zero length ends on the next frame, speed 0 never advances.
    static Routine BezierMoveBySpeed(BezierArrayPtr arrayMove, float moveSpeed, PositionCallback onChangePosi,
                                     Callback onComplete);
    // Through a middle point that first backs away from `to` (GetRandomBezierPosMissile).
    static Routine BezierMoveBySpeed(Vector3 from, Vector3 to, float moveSpeed, PositionCallback onChangePosi,
                                     Callback onComplete);
    static Routine BezierMoveBySpeed(Node* target, BezierArrayPtr array_move, bool isUnscaledTime,
                                     bool isWorld, float moveSpeed, Callback onComplete);
    // Parameter = GetValue(0, 1, t, easingType) clamped to 0..1.
    static Routine BezierMoveBySpeed(Node* target, BezierArrayPtr array_move, bool isWorld, float moveSpeed,
                                     EASING_TYPE easingType, Callback onComplete);
    // t capped at 1; onUpdate(t) after the node is placed each frame.
    static Routine BezierMoveBySpeed(Node* moveTarget, BezierArrayPtr array_move, bool isWorld,
                                     float moveSpeed, std::function<void(float)> onUpdate,
                                     Callback onComplete);

    // --- homing ----------------------------------------------------------------------------------------
    // Flies the node (world x, y) from `startDirection` towards `to`, turning faster as the blend
    // grows by directChangeSpeed per second; snaps to the destination's x, y (keeping its own z) once
    // it is within one frame's travel. Scaled time.
    static Routine MoveCurveToMovingTarget(Node* target, Vector3 to, Vector2 startDirection,
                                           float directChangeSpeed, float moveSpeed,
                                           std::function<void(Vector2)> onChangeDirection,
                                           Callback onComplete);
    // Aims each frame at the other node's current world position (its last one once it is gone).
    static Routine MoveCurveToMovingTarget(Node* target, Node* to, Vector2 startDirection,
                                           float directChangeSpeed, float moveSpeed,
                                           std::function<void(Vector2)> onChangeDirection,
                                           Callback onComplete);

    // --- steps ----------------------------------------------------------------------------------------
    // Share of a motion one frame covers. A duration of 0 (or a broken one) finishes at the next
    // step; an infinite duration (speed 0) never advances.
    static float StepShare(float duration, bool unscaled);
    // Seconds to cover `distance` at `speed`: 0 without distance; infinite (never arriving) without
    // speed, logged with `what` when the speed is negative or NaN.
    static float SpeedDuration(float distance, float speed, const char* what);

    // --- control points ----------------------------------------------------------------------------------
    // The random middle points of GetRandomBezierPosSmall and GetRandomBezierPosMissile (the same
    // draws), for paths kept in storage of their own.
    static Vector3 RandomSmallMiddle(Vector3 from, Vector3 to);
    static Vector3 RandomMissileMiddle(Vector3 from, Vector3 to);
    // Each returns a new three-level array whose level 0 is (from, middle point, to); random draws
    // come from engine::Rng::Global().
    static BezierArrayPtr GetRandomBezierPosSmall(Vector3 from, Vector3 to);
    static BezierArrayPtr GetRandomBezierPosSmall(Vector3 from, Vector3 secPosi, Vector3 to);
    static BezierArrayPtr GetRandomBezierPosMissile(Vector3 from, Vector3 to);
    static BezierArrayPtr GetRandomBezierPos(Vector3 from, Vector3 to);
    // Builds the levels for any number of control points.
    static BezierArrayPtr CreateBezierArray(std::vector<Vector3> controlPoints);

    // The point at parameter u (clamped to 0..1), by De Casteljau in the array's scratch levels;
    // no allocation once the levels have their sizes. An empty array gives the zero vector.
    static Vector3 EvaluateBezier(BezierArray& arrayMove, float u);
    // Approximate length: 20 straight segments between u = 0, 0.05, ..., 1. Uses the scratch levels.
    static float GetBezierDistance(BezierArray& arrayMove);
};

}  // namespace Util
