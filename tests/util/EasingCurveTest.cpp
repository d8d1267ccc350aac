/*
 * Checks the easing functions and the keyframed curve against fixed numbers. The easing tests
 * mostly go through GetValue, which picks a curve by type and maps progress onto a start and an
 * end; a few call the named functions directly, because those treat progress outside 0..1
 * differently. The loops over the types cast plain integers from 0 up to kTypeCount, so they rely
 * on the enum values being contiguous from 0. The tests share no state and can run in any order.
 */
#include "util/AnimationCurve.h"
#include "util/EasingCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;
using Util::AnimationCurve;
using Util::EASING_TYPE;
using Util::EasingCurve;
using Util::Keyframe;

namespace {
// The cast checks nothing: an integer without a matching enumerator still gives a value, which
// GetValue then eases as linear.
EASING_TYPE Type(int k) {
    return static_cast<EASING_TYPE>(k);
}
}  // namespace

// Reference values f(val) from the closed forms, worked out independently in double precision.
TEST(UtilEasing, EveryCurveMatchesItsReferenceValues) {
    struct Case {
        EASING_TYPE type;
        float at02, at05, at08;
    };
    const Case cases[] = {
        {EASING_TYPE::immediate, 0.2f, 0.5f, 0.8f},
        {EASING_TYPE::linear, 0.2f, 0.5f, 0.8f},
        {EASING_TYPE::spring, 0.5572999f, 1.051016f, 0.9723576f},
        {EASING_TYPE::easeInQuad, 0.04f, 0.25f, 0.64f},
        {EASING_TYPE::easeOutQuad, 0.36f, 0.75f, 0.96f},
        {EASING_TYPE::easeInOutQuad, 0.08f, 0.5f, 0.92f},
        {EASING_TYPE::easeInCubic, 0.008f, 0.125f, 0.512f},
        {EASING_TYPE::easeOutCubic, 0.488f, 0.875f, 0.992f},
        {EASING_TYPE::easeInOutCubic, 0.032f, 0.5f, 0.968f},
        {EASING_TYPE::easeInQuart, 0.0016f, 0.0625f, 0.4096f},
        {EASING_TYPE::easeOutQuart, 0.5904f, 0.9375f, 0.9984f},
        {EASING_TYPE::easeInOutQuart, 0.0128f, 0.5f, 0.9872f},
        {EASING_TYPE::easeInQuint, 0.00032f, 0.03125f, 0.32768f},
        {EASING_TYPE::easeOutQuint, 0.67232f, 0.96875f, 0.99968f},
        {EASING_TYPE::easeInOutQuint, 0.00512f, 0.5f, 0.99488f},
        {EASING_TYPE::easeInSine, 0.04894348f, 0.2928932f, 0.690983f},
        {EASING_TYPE::easeOutSine, 0.309017f, 0.7071068f, 0.9510565f},
        {EASING_TYPE::easeInOutSine, 0.0954915f, 0.5f, 0.9045085f},
        {EASING_TYPE::easeInExpo, 0.00390625f, 0.03125f, 0.25f},
        {EASING_TYPE::easeOutExpo, 0.75f, 0.96875f, 0.9960938f},
        {EASING_TYPE::easeInOutExpo, 0.0078125f, 0.5f, 0.9921875f},
        {EASING_TYPE::easeInCirc, 0.0202041f, 0.1339746f, 0.4f},
        {EASING_TYPE::easeOutCirc, 0.6f, 0.8660254f, 0.9797959f},
        {EASING_TYPE::easeInOutCirc, 0.04174243f, 0.5f, 0.9582576f},
        {EASING_TYPE::easeInBounce, 0.06f, 0.234375f, 0.6975f},
        {EASING_TYPE::easeOutBounce, 0.3025f, 0.765625f, 0.94f},
        {EASING_TYPE::easeInOutBounce, 0.11375f, 0.5f, 0.88625f},
        {EASING_TYPE::easeInBack, -0.04645056f, -0.0876975f, 0.2941978f},
        {EASING_TYPE::easeOutBack, 0.7058022f, 1.087697f, 1.046451f},
        {EASING_TYPE::easeInOutBack, -0.09255566f, 0.5f, 1.092556f},
        {EASING_TYPE::easeInElastic, -0.001953125f, -0.015625f, -0.125f},
        {EASING_TYPE::easeOutElastic, 1.125f, 1.015625f, 1.001953f},
        {EASING_TYPE::easeInOutElastic, 0.0078125f, 0.5f, 0.9921875f},
    };
    // A type added without a row here stops the test, as long as kTypeCount is kept in step. The
    // count alone would not notice one type listed twice in place of another.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(EasingCurve::kTypeCount));
    // On a range that is neither 0..1 nor starts at 0, so start + change * f is checked too.
    const float start = 2.0f, end = 6.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(EasingCurve::GetName(c.type));
        // The factor 4 is end - start and must change with them. For example, easeInQuad at 0.2
        // gives 2 + 4 * 0.04 = 2.16, and easeOutBack at 0.5 gives 2 + 4 * 1.087697 = 6.350788,
        // past the end value.
        EXPECT_NEAR(EasingCurve::GetValue(start, end, 0.2f, c.type), start + 4.0f * c.at02, 2e-5f);
        EXPECT_NEAR(EasingCurve::GetValue(start, end, 0.5f, c.type), start + 4.0f * c.at05, 2e-5f);
        EXPECT_NEAR(EasingCurve::GetValue(start, end, 0.8f, c.type), start + 4.0f * c.at08, 2e-5f);
    }
}

TEST(UtilEasing, GetValueCapsAtOneAndClampsBelowOnlyForLinearAndSpring) {
    struct Case {
        float val;
        EASING_TYPE type;
        float want;
    };
    // Progress above 1 is lowered to 1, but easeInQuad receives -0.5 as it is: 10 * 0.25 = 2.5.
    // The immediate type gives the same values as linear here, clamp included.
    const Case cases[] = {
        {1.5f, EASING_TYPE::easeInQuad, 10.0f},
        {-0.5f, EASING_TYPE::easeInQuad, 2.5f},
        {-0.5f, EASING_TYPE::linear, 0.0f},
        {-0.5f, EASING_TYPE::spring, 0.0f},
        {-0.5f, EASING_TYPE::immediate, 0.0f},
        {0.5f, EASING_TYPE::immediate, 5.0f},
        {2.0f, EASING_TYPE::easeOutBack, 10.0f},
        {0.5f, static_cast<EASING_TYPE>(99), 5.0f},  // unknown values ease as linear
        {-0.5f, static_cast<EASING_TYPE>(-3), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_FLOAT_EQ(EasingCurve::GetValue(0.0f, 10.0f, c.val, c.type), c.want);
    }
    // The named functions take val as it is; only Linear and Spring clamp.
    EXPECT_FLOAT_EQ(EasingCurve::EaseInQuad(0.0f, 10.0f, 1.5f), 22.5f);
    // EaseInQuad above runs on to 10 * 1.5 * 1.5 = 22.5; these two stop at the end value by their
    // own clamp, without GetValue in between.
    EXPECT_FLOAT_EQ(EasingCurve::Linear(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(EasingCurve::Spring(0.0f, 10.0f, 1.5f), 10.0f);
}

TEST(UtilEasing, NoCurveGivesNaNOutsideZeroToOne) {
    for (int k = 0; k < EasingCurve::kTypeCount; ++k) {
        SCOPED_TRACE(EasingCurve::GetName(Type(k)));
        // The step 0.125 is exact in binary, so the sweep lands exactly on 0, 1 and 2.5 without
        // drift.
        for (float val = -1.5f; val <= 2.5f; val += 0.125f) {
            EXPECT_TRUE(std::isfinite(EasingCurve::GetValue(0.0f, 1.0f, val, Type(k)))) << val;
        }
    }
    // The circle formula sqrt(1 - (val - 1)^2) would need the root of 1 - 1.5625 = -0.5625 here;
    // the start value is expected instead of NaN.
    EXPECT_FLOAT_EQ(EasingCurve::GetValue(0.0f, 1.0f, -0.25f, EASING_TYPE::easeOutCirc), 0.0f);
}

TEST(UtilEasing, ExpoKeepsItsEndOffsetsAndElasticHitsItsEndsExactly) {
    // The exponential curves miss these ends by 2^-10 = 0.0009765625, so a caller that must land
    // exactly on the end has to place it itself.
    EXPECT_FLOAT_EQ(EasingCurve::GetValue(0.0f, 1.0f, 1.0f, EASING_TYPE::easeOutExpo), 0.9990234f);
    EXPECT_FLOAT_EQ(EasingCurve::GetValue(0.0f, 1.0f, 0.0f, EASING_TYPE::easeInExpo), 0.0009765625f);
    // The numbers 30 to 32 are the places of the elastic rows in the first table, counted from 0;
    // reordering the enum would make this loop test other curves. EXPECT_EQ leaves no room for
    // rounding at either end.
    for (int k = 30; k <= 32; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(EasingCurve::GetValue(0.3f, 0.7f, 0.0f, Type(k)), 0.3f);
        EXPECT_EQ(EasingCurve::GetValue(0.3f, 0.7f, 1.0f, Type(k)), 0.7f);
    }
}

TEST(UtilEasing, VectorFormEasesEachComponentButOutBackOvershootsLess) {
    const Vector3 from{1.0f, -2.0f, 0.5f}, to{4.0f, 6.0f, 0.5f};
    for (int k = 0; k < EasingCurve::kTypeCount; ++k) {
        // The scalar and vector forms of this type overshoot by different amounts, so comparing
        // them would fail; they are checked apart below.
        if (Type(k) == EASING_TYPE::easeOutBack) {
            continue;
        }
        SCOPED_TRACE(EasingCurve::GetName(Type(k)));
        for (float val : {-0.25f, 0.3f, 0.9f, 1.4f}) {
            Vector3 v = EasingCurve::GetValue(from, to, val, Type(k));
            EXPECT_EQ(v.x, EasingCurve::GetValue(from.x, to.x, val, Type(k)));
            EXPECT_EQ(v.y, EasingCurve::GetValue(from.y, to.y, val, Type(k)));
            // The z components of from and to are equal, so the change is 0 and z has to stay 0.5
            // on each curve, overshooting ones included.
            EXPECT_EQ(v.z, EasingCurve::GetValue(from.z, to.z, val, Type(k)));
        }
    }
    const Vector3 zero{}, one{1.0f, 1.0f, 1.0f};
    // With t = val - 1, both forms fit 1 + (s + 1) * t^3 + s * t^2. The vector result matches s =
    // 1: 1 - 0.25 + 0.25 = 1. The scalar one matches s = 1.70158: 1 - 0.3377 + 0.4254 = 1.0877.
    EXPECT_FLOAT_EQ(EasingCurve::GetValue(zero, one, 0.5f, EASING_TYPE::easeOutBack).x, 1.0f);
    EXPECT_FLOAT_EQ(EasingCurve::GetValue(0.0f, 1.0f, 0.5f, EASING_TYPE::easeOutBack), 1.0876975f);
    EXPECT_FLOAT_EQ(EasingCurve::EaseOutBack(zero, one, 0.5f).y, 1.0f);
    // Here t = -1/3, which gives 1 - 2/27 + 1/9 = 1 + 1/27.
    EXPECT_NEAR(EasingCurve::EaseOutBack(zero, one, 2.0f / 3.0f).z, 1.0370370f,
                1e-6f);  // the largest overshoot
}

TEST(UtilAnimationCurve, HermiteBetweenKeysAndHeldOutside) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    struct Case {
        const AnimationCurve* curve;
        float time, want;
    };
    // The eased curve has flat ends and follows 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625. Times outside the keys take the value of the nearest end key, and a NaN time gives
    // 0.
    const Case cases[] = {
        {&line, 0.5f, 1.0f}, {&line, 1.0f, 2.0f},      {&line, -3.0f, 0.0f},     {&line, 9.0f, 4.0f},
        {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f}, {&ease, 0.75f, 0.84375f}, {&ease, NAN, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(c.curve->Evaluate(c.time), c.want);
    }
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);

    // Keys are kept in time order; an infinite tangent holds the value up to the next key.
    AnimationCurve steps;
    // The later key goes in first so that the sorting is really exercised. The key at time NaN has
    // no place in the order and is dropped, which leaves two.
    steps.AddKey({1.0f, 3.0f, INFINITY, INFINITY});
    steps.AddKey({0.0f, 1.0f, INFINITY, INFINITY});
    steps.AddKey({NAN, 9.0f, 0.0f, 0.0f});
    ASSERT_EQ(steps.length(), 2);
    EXPECT_EQ(steps.keys()[0].time, 0.0f);
    EXPECT_EQ(steps.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(steps.Evaluate(1.0f), 3.0f);

    // An overshooting authored key is not clamped by the curve itself.
    AnimationCurve bump{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.5f, 1.2f, 0.0f, 0.0f},
                        Keyframe{1.0f, 1.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.2f);
}
