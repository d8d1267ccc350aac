#pragma once

#include "engine/core/Math.h"

namespace Util {

// Stored and passed as its integer value; callers keep these numbers in tables and views.
enum class EASING_TYPE : int {
    immediate = 0,
    linear = 1,
    spring = 2,
    easeInQuad = 3,
    easeOutQuad = 4,
    easeInOutQuad = 5,
    easeInCubic = 6,
    easeOutCubic = 7,
    easeInOutCubic = 8,
    easeInQuart = 9,
    easeOutQuart = 10,
    easeInOutQuart = 11,
    easeInQuint = 12,
    easeOutQuint = 13,
    easeInOutQuint = 14,
    easeInSine = 15,
    easeOutSine = 16,
    easeInOutSine = 17,
    easeInExpo = 18,
    easeOutExpo = 19,
    easeInOutExpo = 20,
    easeInCirc = 21,
    easeOutCirc = 22,
    easeInOutCirc = 23,
    easeInBounce = 24,
    easeOutBounce = 25,
    easeInOutBounce = 26,
    easeInBack = 27,
    easeOutBack = 28,
    easeInOutBack = 29,
    easeInElastic = 30,
    easeOutElastic = 31,
    easeInOutElastic = 32,
};

// Penner-style easing curves: each returns start + (end - start) * f(val). Pure arithmetic, no
// allocation. The named functions take val as it is (only Linear and Spring clamp it to 0..1);
// GetValue caps val at 1 first, so a motion that overshoots its last step lands on the end value.
class EasingCurve {
public:
    using EASING_TYPE = Util::EASING_TYPE;
    static constexpr int kTypeCount = 33;

    // Unknown values (outside 1..32) and `immediate` ease as `linear`.
    static float GetValue(float start, float end, float val, EASING_TYPE type);
    // Every component on the same curve, except that easeOutBack overshoots less here (see EaseOutBack).
    static engine::Vector3 GetValue(engine::Vector3 start, engine::Vector3 end, float val, EASING_TYPE type);

    static const char* GetName(EASING_TYPE type);

    static float Linear(float start, float end, float val);
    static float Spring(float start, float end, float val);
    static float EaseInQuad(float start, float end, float val);
    static float EaseOutQuad(float start, float end, float val);
    static float EaseInOutQuad(float start, float end, float val);
    static float EaseInCubic(float start, float end, float val);
    static float EaseOutCubic(float start, float end, float val);
    static float EaseInOutCubic(float start, float end, float val);
    static float EaseInQuart(float start, float end, float val);
    static float EaseOutQuart(float start, float end, float val);
    static float EaseInOutQuart(float start, float end, float val);
    static float EaseInQuint(float start, float end, float val);
    static float EaseOutQuint(float start, float end, float val);
    static float EaseInOutQuint(float start, float end, float val);
    static float EaseInSine(float start, float end, float val);
    static float EaseOutSine(float start, float end, float val);
    static float EaseInOutSine(float start, float end, float val);
    static float EaseInExpo(float start, float end, float val);
    static float EaseOutExpo(float start, float end, float val);
    static float EaseInOutExpo(float start, float end, float val);
    static float EaseInCirc(float start, float end, float val);
    static float EaseOutCirc(float start, float end, float val);
    static float EaseInOutCirc(float start, float end, float val);
    static float EaseInBounce(float start, float end, float val);
    static float EaseOutBounce(float start, float end, float val);
    static float EaseInOutBounce(float start, float end, float val);
    static float EaseInBack(float start, float end, float val);
    static float EaseOutBack(float start, float end, float val);
    static float EaseInOutBack(float start, float end, float val);
    static float EaseInElastic(float start, float end, float val);
    static float EaseOutElastic(float start, float end, float val);
    static float EaseInOutElastic(float start, float end, float val);

    using Vector3 = engine::Vector3;
    static Vector3 Linear(Vector3 start, Vector3 end, float val);
    static Vector3 Spring(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInQuad(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutQuad(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutQuad(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInCubic(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutCubic(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutCubic(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInQuart(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutQuart(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutQuart(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInQuint(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutQuint(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutQuint(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInSine(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutSine(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutSine(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInExpo(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutExpo(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutExpo(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInCirc(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutCirc(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutCirc(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInBounce(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutBounce(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutBounce(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInBack(Vector3 start, Vector3 end, float val);
    // Overshoot 1 instead of 1.70158: node motions bounce past their target by at most ~3.7 %.
    static Vector3 EaseOutBack(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutBack(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInElastic(Vector3 start, Vector3 end, float val);
    static Vector3 EaseOutElastic(Vector3 start, Vector3 end, float val);
    static Vector3 EaseInOutElastic(Vector3 start, Vector3 end, float val);
};

}  // namespace Util
