#include "util/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "util/Move.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Util {
namespace {

using engine::Color;
using engine::Log;
using engine::NextFrame;
using engine::Node;
using engine::Ref;
using engine::Routine;
using engine::Time;
using engine::Vector3;
using Callback = Tween::Callback;
using FloatCallback = Tween::FloatCallback;
using ColorCallback = Tween::ColorCallback;

void CallIfSet(const Callback& fn) {
    if (fn) {
        fn();
    }
}

float Ease(float x, EASING_TYPE easing) {
    return EasingCurve::GetValue(0.0f, 1.0f, x, easing);
}

struct NoBegin {
    bool operator()() const { return true; }
};

// One pass from t = 0 to 1. `apply(t)` sets the value for progress t and `finish()` the end value;
// either returns false when its target is gone, which ends the tween without onComplete.
template <class Begin, class Apply, class Finish>
Routine TweenRun(float time, bool unscaled, float delay, Begin begin, Apply apply, Finish finish,
                 Callback onComplete) {
    if (!begin()) {
        co_return;
    }
    if (delay > 0.0f) {
        if (unscaled) {
            co_await engine::WaitForSecondsRealtime(delay);
        } else {
            co_await engine::WaitForSeconds(delay);
        }
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += Move::StepShare(time, unscaled);
        if (!apply(t)) {
            co_return;
        }
        co_await NextFrame();
    }
    if (!finish()) {
        co_return;
    }
    CallIfSet(onComplete);
}

// Cycles of start -> end -> start. `apply(p)` takes the ping-pong phase. The count drops by one at
// the start and at each restart; a cycle that ends with the count at or below 0 is the last.
template <class Apply, class Finish>
Routine PingPongRun(float time, int loopCount, bool forever, Apply apply, Finish finish,
                    Callback onComplete) {
    int count = loopCount - 1;
    float t = 0.0f;
    for (;;) {
        if (t >= 1.0f) {
            if (!forever && count <= 0) {
                break;
            }
            if (!forever) {
                --count;
            }
            t = 0.0f;
        }
        t += Move::StepShare(time, false);
        if (!apply(Tween::PingPongPhase(t))) {
            co_return;
        }
        co_await NextFrame();
    }
    if (!finish()) {
        co_return;
    }
    CallIfSet(onComplete);
}

// Sets a node property through `set` while the node lives.
template <class Set>
struct NodeSetter {
    Ref<Node> node;
    Set set;
    bool operator()(Vector3 v) const {
        Node* n = node.Get();
        if (!n) {
            return false;
        }
        set(*n, v);
        return true;
    }
};

struct SetAngles {
    void operator()(Node& n, Vector3 v) const { n.SetLocalEulerAngles(v); }
};
struct SetScale {
    void operator()(Node& n, Vector3 v) const { n.SetLocalScale(v); }
};

template <class Set>
Routine NodeEasedRun(Ref<Node> target, Vector3 start, Vector3 end, float time, EASING_TYPE easing,
                     Callback onComplete) {
    NodeSetter<Set> put{target, Set{}};
    return TweenRun(
        time, false, 0.0f, NoBegin{},
        [put, start, end, easing](float t) { return put(EasingCurve::GetValue(start, end, t, easing)); },
        [put, end] { return put(end); }, std::move(onComplete));
}

template <class Set>
Routine NodeCurveRun(Ref<Node> target, Vector3 start, Vector3 end, float time, AnimationCurve curve,
                     Callback onComplete) {
    NodeSetter<Set> put{target, Set{}};
    return TweenRun(
        time, false, 0.0f, NoBegin{},
        [put, start, end, curve = std::move(curve)](float t) {
            return put(start + (end - start) * curve.Evaluate(t));
        },
        [put, end] { return put(end); }, std::move(onComplete));
}

// Callback forms: a missing onChange is logged once and the tween runs silently.
FloatCallback RequireOnChange(FloatCallback onChange, const char* what) {
    if (!onChange) {
        Log::Warning(std::string(what) + ": no onChange to report to");
        return [](float) {};
    }
    return onChange;
}

template <class Fn>
auto Reporter(Fn fn) {
    return [fn = std::move(fn)](auto value) {
        if (fn) {
            fn(value);
        }
        return true;
    };
}

void WarnNoTweenNode(const char* what) {
    Log::Warning(std::string(what) + ": no node to tween");
}

Routine ScalePingPongRun(Ref<Node> target, Vector3 start, Vector3 end, float time, bool isLoop,
                         std::function<float(float p, float change)> axis, Callback onComplete) {
    auto put = [target](Vector3 v) {
        Node* n = target.Get();
        if (!n) {
            return false;
        }
        n->SetLocalScale(v);
        return true;
    };
    auto along = [axis](float s, float e, float p) { return e == s ? s : s + axis(p, e - s); };
    return PingPongRun(
        time, 1, isLoop,
        [put, along, start, end](float p) {
            return put({along(start.x, end.x, p), along(start.y, end.y, p), along(start.z, end.z, p)});
        },
        [put, start] { return put(start); }, std::move(onComplete));
}

}  // namespace

float Tween::PingPongPhase(float t) {
    t = std::min(t, 1.0f);
    return t < 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
}

Routine Tween::TweenRotate(Node* target, Vector3 start, Vector3 end, float time, EASING_TYPE easing,
                           Callback onComplete) {
    if (!target) {
        WarnNoTweenNode("TweenRotate");
    }
    return NodeEasedRun<SetAngles>(target, start, end, time, easing, std::move(onComplete));
}

Routine Tween::TweenRotate(Node* target, Vector3 start, Vector3 end, float time,
                           AnimationCurve animationCurve, Callback onComplete) {
    if (!target) {
        WarnNoTweenNode("TweenRotate");
    }
    return NodeCurveRun<SetAngles>(target, start, end, time, std::move(animationCurve),
                                   std::move(onComplete));
}

Routine Tween::TweenScale(Node* target, Vector3 start, Vector3 end, float time, EASING_TYPE easing,
                          Callback onComplete) {
    if (!target) {
        WarnNoTweenNode("TweenScale");
    }
    return NodeEasedRun<SetScale>(target, start, end, time, easing, std::move(onComplete));
}

Routine Tween::TweenScale(Node* target, Vector3 start, Vector3 end, float time, AnimationCurve animationCurve,
                          Callback onComplete) {
    if (!target) {
        WarnNoTweenNode("TweenScale");
    }
    return NodeCurveRun<SetScale>(target, start, end, time, std::move(animationCurve), std::move(onComplete));
}

Routine Tween::TweenColor(Color start, Color end, float time, EASING_TYPE easing, Callback onComplete,
                          ColorCallback onChange) {
    auto report = Reporter(std::move(onChange));
    return TweenRun(
        time, false, 0.0f, NoBegin{},
        [report, start, end, easing](float t) { return report(start + (end - start) * Ease(t, easing)); },
        [report, end] { return report(end); }, std::move(onComplete));
}

Routine Tween::ColorTargetRun(std::function<bool(Color)> setColor, Color start, Color end, float time,
                              EASING_TYPE easing, Callback onComplete) {
    return TweenRun(
        time, false, 0.0f, NoBegin{},
        [setColor, start, end, easing](float t) { return setColor(start + (end - start) * Ease(t, easing)); },
        [setColor, end] { return setColor(end); }, std::move(onComplete));
}

Routine Tween::TweenColorUIImage(ColorCallback setColor, Color start, Color end, float time,
                                 EASING_TYPE easing, Callback onComplete) {
    if (!setColor) {
        Log::Warning("TweenColorUIImage: no image to tint");
    }
    return ColorTargetRun(Reporter(std::move(setColor)), start, end, time, easing, std::move(onComplete));
}

Routine Tween::TweenColorPingPong(Color start, Color end, float time, bool isLoop, EASING_TYPE easing,
                                  Callback onComplete, ColorCallback onChange) {
    auto report = Reporter(std::move(onChange));
    return PingPongRun(
        time, 1, isLoop,
        [report, start, end, easing](float p) { return report(start + (end - start) * Ease(p, easing)); },
        [report, start] { return report(start); }, std::move(onComplete));
}

Routine Tween::TweenColorPingPong(Color start, Color end, float time, int loopCount, EASING_TYPE easing,
                                  Callback onComplete, ColorCallback onChange) {
    auto report = Reporter(std::move(onChange));
    return PingPongRun(
        time, loopCount, false,
        [report, start, end, easing](float p) { return report(start + (end - start) * Ease(p, easing)); },
        [report, start] { return report(start); }, std::move(onComplete));
}

Routine Tween::TweenFloat(float start, float end, float time, bool isUnscaleTime, EASING_TYPE easing,
                          Callback onComplete, FloatCallback onChange) {
    auto report = Reporter(RequireOnChange(std::move(onChange), "TweenFloat"));
    return TweenRun(
        time, isUnscaleTime, 0.0f, NoBegin{},
        [report, start, end, easing](float t) { return report(start + (end - start) * Ease(t, easing)); },
        [report, end] { return report(end); }, std::move(onComplete));
}

Routine Tween::TweenFloat(float start, float end, float time, bool isUnscaleTime,
                          AnimationCurve animationCurve, Callback onComplete, FloatCallback onChange) {
    auto report = Reporter(RequireOnChange(std::move(onChange), "TweenFloat"));
    const float last = start + (end - start) * animationCurve.Evaluate(1.0f);
    return TweenRun(
        time, isUnscaleTime, 0.0f, NoBegin{},
        [report, start, end, curve = std::move(animationCurve)](float t) {
            return report(start + (end - start) * curve.Evaluate(t));
        },
        [report, last] { return report(last); }, std::move(onComplete));
}

Routine Tween::TweenFloat(float start, float end, float time, float startDelay, bool isUnscaleTime,
                          EASING_TYPE easing, Callback onComplete, FloatCallback onChange) {
    auto report = Reporter(RequireOnChange(std::move(onChange), "TweenFloat"));
    return TweenRun(
        time, isUnscaleTime, startDelay, [report, start] { return report(start); },
        [report, start, end, easing](float t) { return report(start + (end - start) * Ease(t, easing)); },
        [report, end] { return report(end); }, std::move(onComplete));
}

Routine Tween::TweenFloatPingPong(float start, float end, float time, int loopCount, EASING_TYPE easing,
                                  Callback onComplete, FloatCallback onChange) {
    auto report = Reporter(RequireOnChange(std::move(onChange), "TweenFloatPingPong"));
    return PingPongRun(
        time, loopCount, false,
        [report, start, end, easing](float p) { return report(start + (end - start) * Ease(p, easing)); },
        [report, start] { return report(start); }, std::move(onComplete));
}

Routine Tween::TweenFloatPingPong(float start, float end, float time, EASING_TYPE easing,
                                  FloatCallback onChange) {
    auto report = Reporter(RequireOnChange(std::move(onChange), "TweenFloatPingPong"));
    return PingPongRun(
        time, 1, true,
        [report, start, end, easing](float p) { return report(start + (end - start) * Ease(p, easing)); },
        [] { return true; }, nullptr);
}

Routine Tween::TweenFloatPingPong(float start, float end, float time, AnimationCurve animationCurve,
                                  FloatCallback onChange) {
    auto report = Reporter(RequireOnChange(std::move(onChange), "TweenFloatPingPong"));
    return PingPongRun(
        time, 1, true,
        [report, start, end, curve = std::move(animationCurve)](float p) {
            return report(start + (end - start) * curve.Evaluate(p));
        },
        [] { return true; }, nullptr);
}

Routine Tween::TweenScalePingPong(Node* target, Vector3 start, Vector3 end, float time, bool isLoop,
                                  EASING_TYPE easing, Callback onComplete) {
    if (!target) {
        WarnNoTweenNode("TweenScalePingPong");
    }
    return ScalePingPongRun(
        target, start, end, time, isLoop,
        [easing](float p, float change) { return EasingCurve::GetValue(0.0f, change, p, easing); },
        std::move(onComplete));
}

Routine Tween::TweenScalePingPong(Node* target, Vector3 start, Vector3 end, float time, bool isLoop,
                                  AnimationCurve animationCurve, Callback onComplete) {
    if (!target) {
        WarnNoTweenNode("TweenScalePingPong");
    }
    return ScalePingPongRun(
        target, start, end, time, isLoop,
        [curve = std::move(animationCurve)](float p, float change) { return change * curve.Evaluate(p); },
        std::move(onComplete));
}

}  // namespace Util
