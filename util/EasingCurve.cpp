/*
 * Computes eased values between a start and an end for scalars and 3D vectors. Each scalar curve
 * turns progress val into a factor, and Ease applies that factor to the range; the vector versions
 * repeat this for each component. GetValue is the entry point for a curve chosen at run time and
 * goes through Dispatch, which caps val at 1. Called directly, only Linear and Spring clamp val
 * themselves.
 */
#include "util/EasingCurve.h"

#include <algorithm>
#include <cmath>

namespace Util {
namespace {

using engine::Vector3;
using engine::math::Clamp01;
using engine::math::kPi;

// Makes the back curves pass their target by about 10% of the range.
constexpr float kBackOvershoot = 1.70158f;
// The in-out curve halves its result, which would also shrink the overshoot; the larger constant
// brings it back to about 10%.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;  // 2.5949094
// Measured in units of val, so a full run from 0 to 1 holds about 3.3 swings.
constexpr float kElasticPeriod = 0.3f;
// A quarter period, which puts the sine at -1 where its argument is 0. There the decay factor is
// 1, so the elastic curves meet their undamped end exactly.
constexpr float kElasticShift = kElasticPeriod / 4.0f;  // 0.075
constexpr float kTwoPi = 2.0f * kPi;

// The factor is not limited to 0..1, which is what lets back, elastic and spring curves overshoot:
// from 10 to 20, a factor of 1.1 gives 21.
float Ease(float start, float end, float f) {
    return start + (end - start) * f;
}

// Circ curves leave their domain for val outside 0..1 (GetValue passes negatives on); the edge of
// the circle is held there instead of returning NaN into a node's position.
float Root(float x) {
    return std::sqrt(std::max(x, 0.0f));
}

float BounceOut(float val) {
    constexpr float k = 7.5625f;
    if (val < 1.0f / 2.75f) {
        return k * val * val;
    }
    if (val < 2.0f / 2.75f) {
        val -= 1.5f / 2.75f;
        return k * val * val + 0.75f;
    }
    if (val < 2.5f / 2.75f) {
        val -= 2.25f / 2.75f;
        return k * val * val + 0.9375f;
    }
    val -= 2.625f / 2.75f;
    return k * val * val + 0.984375f;
}
float BounceIn(float val) {
    return 1.0f - BounceOut(1.0f - val);
}

// Works on v = val - 1, running from -1 to 0, so the result is 0 at the start and 1 at the end.
// The peak above 1 depends on overshoot: about 0.1 for 1.70158 and 0.037 for 1.
float BackOut(float val, float overshoot) {
    float v = val - 1.0f;
    return v * v * ((overshoot + 1.0f) * v + overshoot) + 1.0f;
}

template <class Fn>
Vector3 Each(Vector3 start, Vector3 end, float val, Fn fn) {
    return {fn(start.x, end.x, val), fn(start.y, end.y, val), fn(start.z, end.z, val)};
}

}  // namespace

float EasingCurve::Linear(float start, float end, float val) {
    return Ease(start, end, Clamp01(val));
}

float EasingCurve::Spring(float start, float end, float val) {
    // The clamp is required, not just tidy: above 1 the base of pow would be negative and the
    // result NaN. At u = 0.5 the factor is already about 1.05, and at u = 1 the swing has died out
    // and it is 1.
    float u = Clamp01(val);
    float f = (std::sin(u * kPi * (0.2f + 2.5f * u * u * u)) * std::pow(1.0f - u, 2.2f) + u) *
              (1.0f + 1.2f * (1.0f - u));
    return Ease(start, end, f);
}

float EasingCurve::EaseInQuad(float start, float end, float val) {
    return Ease(start, end, val * val);
}
float EasingCurve::EaseOutQuad(float start, float end, float val) {
    // Equals 1 - (1 - val) squared, so halfway through the time it has covered 0.75 of the range.
    return Ease(start, end, -val * (val - 2.0f));
}
float EasingCurve::EaseInOutQuad(float start, float end, float val) {
    float s = 2.0f * val;
    if (s < 1.0f) {
        return Ease(start, end, 0.5f * s * s);
    }
    // Shifts s to run from 0 to 1 over the second half. Both branches give 0.5 at the middle, and
    // val = 0.75 gives 0.875.
    s -= 1.0f;
    return Ease(start, end, -0.5f * (s * (s - 2.0f) - 1.0f));
}

float EasingCurve::EaseInCubic(float start, float end, float val) {
    return Ease(start, end, val * val * val);
}
float EasingCurve::EaseOutCubic(float start, float end, float val) {
    float v = val - 1.0f;
    return Ease(start, end, v * v * v + 1.0f);
}
float EasingCurve::EaseInOutCubic(float start, float end, float val) {
    float s = 2.0f * val;
    if (s < 1.0f) {
        return Ease(start, end, 0.5f * s * s * s);
    }
    // Shifts s to run from -1 to 0, so the cube rises to zero and the factor goes from 0.5 to 1:
    // val = 0.75 gives s = -0.5 and 0.5 * (-0.125 + 2) = 0.9375.
    s -= 2.0f;
    return Ease(start, end, 0.5f * (s * s * s + 2.0f));
}

float EasingCurve::EaseInQuart(float start, float end, float val) {
    return Ease(start, end, val * val * val * val);
}
float EasingCurve::EaseOutQuart(float start, float end, float val) {
    float v = val - 1.0f;
    // An even power loses the sign of v, so unlike the cubic and quintic forms this one has to be
    // negated: val = 0.5 gives 1 - 0.0625 = 0.9375.
    return Ease(start, end, -(v * v * v * v - 1.0f));
}
float EasingCurve::EaseInOutQuart(float start, float end, float val) {
    float s = 2.0f * val;
    if (s < 1.0f) {
        return Ease(start, end, 0.5f * s * s * s * s);
    }
    s -= 2.0f;
    // Negated for the same even power: s = -1 gives 0.5 and s = 0 gives 1.
    return Ease(start, end, -0.5f * (s * s * s * s - 2.0f));
}

float EasingCurve::EaseInQuint(float start, float end, float val) {
    return Ease(start, end, val * val * val * val * val);
}
float EasingCurve::EaseOutQuint(float start, float end, float val) {
    float v = val - 1.0f;
    return Ease(start, end, v * v * v * v * v + 1.0f);
}
float EasingCurve::EaseInOutQuint(float start, float end, float val) {
    float s = 2.0f * val;
    if (s < 1.0f) {
        return Ease(start, end, 0.5f * s * s * s * s * s);
    }
    s -= 2.0f;
    return Ease(start, end, 0.5f * (s * s * s * s * s + 2.0f));
}

float EasingCurve::EaseInSine(float start, float end, float val) {
    return Ease(start, end, 1.0f - std::cos(val * (kPi / 2.0f)));
}
float EasingCurve::EaseOutSine(float start, float end, float val) {
    return Ease(start, end, std::sin(val * (kPi / 2.0f)));
}
float EasingCurve::EaseInOutSine(float start, float end, float val) {
    // Half a cosine wave covers both halves, so no branch is needed at the middle.
    return Ease(start, end, -0.5f * (std::cos(kPi * val) - 1.0f));
}

// No end-point special cases: easeInExpo(0) is 2^-10 and easeOutExpo(1) is 1 - 2^-10, as the
// tuned animations expect; motions still land exactly because their end step places the end.
float EasingCurve::EaseInExpo(float start, float end, float val) {
    return Ease(start, end, std::exp2(10.0f * (val - 1.0f)));
}
float EasingCurve::EaseOutExpo(float start, float end, float val) {
    return Ease(start, end, 1.0f - std::exp2(-10.0f * val));
}
float EasingCurve::EaseInOutExpo(float start, float end, float val) {
    float s = 2.0f * val;
    if (s < 1.0f) {
        return Ease(start, end, 0.5f * std::exp2(10.0f * (s - 1.0f)));
    }
    // Both branches give 0.5 at the middle; the ends stay 2^-11 short of 0 and 1.
    return Ease(start, end, 0.5f * (2.0f - std::exp2(-10.0f * (s - 1.0f))));
}

float EasingCurve::EaseInCirc(float start, float end, float val) {
    return Ease(start, end, 1.0f - Root(1.0f - val * val));
}
float EasingCurve::EaseOutCirc(float start, float end, float val) {
    float v = val - 1.0f;
    // A quarter circle: val = 0.4 gives v = -0.6 and a factor of 0.8.
    return Ease(start, end, Root(1.0f - v * v));
}
float EasingCurve::EaseInOutCirc(float start, float end, float val) {
    float s = 2.0f * val;
    if (s < 1.0f) {
        return Ease(start, end, -0.5f * (Root(1.0f - s * s) - 1.0f));
    }
    s -= 2.0f;
    return Ease(start, end, 0.5f * (Root(1.0f - s * s) + 1.0f));
}

float EasingCurve::EaseInBounce(float start, float end, float val) {
    return Ease(start, end, BounceIn(val));
}
float EasingCurve::EaseOutBounce(float start, float end, float val) {
    return Ease(start, end, BounceOut(val));
}
float EasingCurve::EaseInOutBounce(float start, float end, float val) {
    if (val < 0.5f) {
        return Ease(start, end, 0.5f * BounceIn(2.0f * val));
    }
    // Both branches meet at 0.5, because BounceIn(1) is 1 and BounceOut(0) is 0.
    return Ease(start, end, 0.5f * BounceOut(2.0f * val - 1.0f) + 0.5f);
}

float EasingCurve::EaseInBack(float start, float end, float val) {
    // The factor is negative until val passes about 0.63, so the motion first backs away from the
    // end: val = 0.5 gives about -0.088.
    return Ease(start, end, val * val * ((kBackOvershoot + 1.0f) * val - kBackOvershoot));
}
float EasingCurve::EaseOutBack(float start, float end, float val) {
    return Ease(start, end, BackOut(val, kBackOvershoot));
}
float EasingCurve::EaseInOutBack(float start, float end, float val) {
    constexpr float s2 = kBackInOutOvershoot;
    float s = 2.0f * val;
    if (s < 1.0f) {
        return Ease(start, end, 0.5f * (s * s * ((s2 + 1.0f) * s - s2)));
    }
    s -= 2.0f;
    return Ease(start, end, 0.5f * (s * s * ((s2 + 1.0f) * s + s2) + 2.0f));
}

float EasingCurve::EaseInElastic(float start, float end, float val) {
    // Without this test the wave would leave about -0.0005 of the range at the start. The
    // comparison is exact, so values merely close to 0 still take the formula.
    if (val == 0.0f) {
        return start;
    }
    if (val == 1.0f) {
        return end;
    }
    float v = val - 1.0f;
    return Ease(start, end, -std::exp2(10.0f * v) * std::sin((v - kElasticShift) * kTwoPi / kElasticPeriod));
}
float EasingCurve::EaseOutElastic(float start, float end, float val) {
    if (val == 0.0f) {
        return start;
    }
    // Here it is the end that needs the test, since the formula would give about 1.0005 at val =
    // 1.
    if (val == 1.0f) {
        return end;
    }
    return Ease(start, end,
                1.0f + std::exp2(-10.0f * val) * std::sin((val - kElasticShift) * kTwoPi / kElasticPeriod));
}
float EasingCurve::EaseInOutElastic(float start, float end, float val) {
    if (val == 0.0f) {
        return start;
    }
    float s = 2.0f * val;
    if (s == 2.0f) {
        return end;
    }
    float v = s - 1.0f;
    // Both halves share this wave. At the middle v is 0 and the wave is -1, so the first formula
    // tends to 0.5 and the second gives 0.5, without a jump.
    float wave = std::sin((v - kElasticShift) * kTwoPi / kElasticPeriod);
    if (s < 1.0f) {
        return Ease(start, end, -0.5f * std::exp2(10.0f * v) * wave);
    }
    return Ease(start, end, 1.0f + 0.5f * std::exp2(-10.0f * v) * wave);
}

// --- 3D: the same curve on each component ---------------------------------------------------------

#define UTIL_EASE_3D(Name)                                                                                  \
    Vector3 EasingCurve::Name(Vector3 start, Vector3 end, float val) {                                      \
        return Each(start, end, val, [](float s, float e, float v) { return EasingCurve::Name(s, e, v); }); \
    }

// The lambda passes floats, so each expansion calls the scalar overload of the same name and not
// itself. EaseOutBack is left out of the list because its vector version is written by hand below.
UTIL_EASE_3D(Linear)
UTIL_EASE_3D(Spring)
UTIL_EASE_3D(EaseInQuad)
UTIL_EASE_3D(EaseOutQuad)
UTIL_EASE_3D(EaseInOutQuad)
UTIL_EASE_3D(EaseInCubic)
UTIL_EASE_3D(EaseOutCubic)
UTIL_EASE_3D(EaseInOutCubic)
UTIL_EASE_3D(EaseInQuart)
UTIL_EASE_3D(EaseOutQuart)
UTIL_EASE_3D(EaseInOutQuart)
UTIL_EASE_3D(EaseInQuint)
UTIL_EASE_3D(EaseOutQuint)
UTIL_EASE_3D(EaseInOutQuint)
UTIL_EASE_3D(EaseInSine)
UTIL_EASE_3D(EaseOutSine)
UTIL_EASE_3D(EaseInOutSine)
UTIL_EASE_3D(EaseInExpo)
UTIL_EASE_3D(EaseOutExpo)
UTIL_EASE_3D(EaseInOutExpo)
UTIL_EASE_3D(EaseInCirc)
UTIL_EASE_3D(EaseOutCirc)
UTIL_EASE_3D(EaseInOutCirc)
UTIL_EASE_3D(EaseInBounce)
UTIL_EASE_3D(EaseOutBounce)
UTIL_EASE_3D(EaseInOutBounce)
UTIL_EASE_3D(EaseInBack)
UTIL_EASE_3D(EaseInOutBack)
UTIL_EASE_3D(EaseInElastic)
UTIL_EASE_3D(EaseOutElastic)
UTIL_EASE_3D(EaseInOutElastic)

#undef UTIL_EASE_3D

Vector3 EasingCurve::EaseOutBack(Vector3 start, Vector3 end, float val) {
    // Uses an overshoot of 1 instead of kBackOvershoot, so a vector passes its target by about
    // 3.7% where a scalar with the same easing type passes it by 10%.
    return Each(start, end, val, [](float s, float e, float v) { return Ease(s, e, BackOut(v, 1.0f)); });
}

// --- dispatch ---------------------------------------------------------------------------------------

namespace {
// Serves float and Vector3 alike: the type of start and end picks the overload in each case. A new
// easing type needs a case here, or it falls to the default and moves linearly.
template <class T>
T Dispatch(T start, T end, float val, EASING_TYPE type) {
    // A step that runs past its duration lands on the curve's end value. Only the upper side is
    // limited, so a negative val reaches the curves, where Linear and Spring alone clamp it.
    val = std::min(val, 1.0f);
    switch (type) {
        case EASING_TYPE::spring:
            return EasingCurve::Spring(start, end, val);
        case EASING_TYPE::easeInQuad:
            return EasingCurve::EaseInQuad(start, end, val);
        case EASING_TYPE::easeOutQuad:
            return EasingCurve::EaseOutQuad(start, end, val);
        case EASING_TYPE::easeInOutQuad:
            return EasingCurve::EaseInOutQuad(start, end, val);
        case EASING_TYPE::easeInCubic:
            return EasingCurve::EaseInCubic(start, end, val);
        case EASING_TYPE::easeOutCubic:
            return EasingCurve::EaseOutCubic(start, end, val);
        case EASING_TYPE::easeInOutCubic:
            return EasingCurve::EaseInOutCubic(start, end, val);
        case EASING_TYPE::easeInQuart:
            return EasingCurve::EaseInQuart(start, end, val);
        case EASING_TYPE::easeOutQuart:
            return EasingCurve::EaseOutQuart(start, end, val);
        case EASING_TYPE::easeInOutQuart:
            return EasingCurve::EaseInOutQuart(start, end, val);
        case EASING_TYPE::easeInQuint:
            return EasingCurve::EaseInQuint(start, end, val);
        case EASING_TYPE::easeOutQuint:
            return EasingCurve::EaseOutQuint(start, end, val);
        case EASING_TYPE::easeInOutQuint:
            return EasingCurve::EaseInOutQuint(start, end, val);
        case EASING_TYPE::easeInSine:
            return EasingCurve::EaseInSine(start, end, val);
        case EASING_TYPE::easeOutSine:
            return EasingCurve::EaseOutSine(start, end, val);
        case EASING_TYPE::easeInOutSine:
            return EasingCurve::EaseInOutSine(start, end, val);
        case EASING_TYPE::easeInExpo:
            return EasingCurve::EaseInExpo(start, end, val);
        case EASING_TYPE::easeOutExpo:
            return EasingCurve::EaseOutExpo(start, end, val);
        case EASING_TYPE::easeInOutExpo:
            return EasingCurve::EaseInOutExpo(start, end, val);
        case EASING_TYPE::easeInCirc:
            return EasingCurve::EaseInCirc(start, end, val);
        case EASING_TYPE::easeOutCirc:
            return EasingCurve::EaseOutCirc(start, end, val);
        case EASING_TYPE::easeInOutCirc:
            return EasingCurve::EaseInOutCirc(start, end, val);
        case EASING_TYPE::easeInBounce:
            return EasingCurve::EaseInBounce(start, end, val);
        case EASING_TYPE::easeOutBounce:
            return EasingCurve::EaseOutBounce(start, end, val);
        case EASING_TYPE::easeInOutBounce:
            return EasingCurve::EaseInOutBounce(start, end, val);
        case EASING_TYPE::easeInBack:
            return EasingCurve::EaseInBack(start, end, val);
        case EASING_TYPE::easeOutBack:
            return EasingCurve::EaseOutBack(start, end, val);
        case EASING_TYPE::easeInOutBack:
            return EasingCurve::EaseInOutBack(start, end, val);
        case EASING_TYPE::easeInElastic:
            return EasingCurve::EaseInElastic(start, end, val);
        case EASING_TYPE::easeOutElastic:
            return EasingCurve::EaseOutElastic(start, end, val);
        case EASING_TYPE::easeInOutElastic:
            return EasingCurve::EaseInOutElastic(start, end, val);
        // The immediate type gets the same ramp as linear, so at val = 0.5 it yields the midpoint
        // and not the end.
        case EASING_TYPE::immediate:
        case EASING_TYPE::linear:
        default:
            return EasingCurve::Linear(start, end, val);
    }
}
}  // namespace

float EasingCurve::GetValue(float start, float end, float val, EASING_TYPE type) {
    return Dispatch(start, end, val, type);
}

Vector3 EasingCurve::GetValue(Vector3 start, Vector3 end, float val, EASING_TYPE type) {
    return Dispatch(start, end, val, type);
}

const char* EasingCurve::GetName(EASING_TYPE type) {
    // Indexed by the enum's numeric value, so the names must stay in the order of EASING_TYPE and
    // grow along with kTypeCount.
    static constexpr const char* kNames[kTypeCount] = {
        "immediate",     "linear",          "spring",           "easeInQuad",     "easeOutQuad",
        "easeInOutQuad", "easeInCubic",     "easeOutCubic",     "easeInOutCubic", "easeInQuart",
        "easeOutQuart",  "easeInOutQuart",  "easeInQuint",      "easeOutQuint",   "easeInOutQuint",
        "easeInSine",    "easeOutSine",     "easeInOutSine",    "easeInExpo",     "easeOutExpo",
        "easeInOutExpo", "easeInCirc",      "easeOutCirc",      "easeInOutCirc",  "easeInBounce",
        "easeOutBounce", "easeInOutBounce", "easeInBack",       "easeOutBack",    "easeInOutBack",
        "easeInElastic", "easeOutElastic",  "easeInOutElastic",
    };
    int k = static_cast<int>(type);
    // Values outside the table are named "linear", matching the curve Dispatch falls back to for
    // them.
    return k >= 0 && k < kTypeCount ? kNames[k] : "linear";
}

}  // namespace Util
