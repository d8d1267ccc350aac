#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "util/AnimationCurve.h"
#include "util/EasingCurve.h"

#include <concepts>
#include <functional>
#include <utility>

namespace engine {
class Node;
}

namespace Util {

// Value tweens. Each operation only builds the routine; the owner starts it with StartRoutine. The
// first step runs in that frame, each later frame that starts with t < 1 steps again (t += dt / time),
// and the frame that starts with t >= 1 applies the end value, then calls onComplete. Scaled time
// unless a parameter says unscaled; times in seconds. Stopping a tween leaves the value where the
// last frame put it and calls nothing; a node tween whose node is gone ends quietly.
//
// Ping-pong tweens run start -> end -> start once per `time` (phase p = 2t, then 2(1 - t)).
// `loopCount` N gives N cycles, 0 or less gives one; looping forms run until stopped.
class Tween {
public:
    using Vector3 = engine::Vector3;
    using Color = engine::Color;
    using Node = engine::Node;
    using Routine = engine::Routine;
    using Callback = std::function<void()>;
    using FloatCallback = std::function<void(float)>;
    using ColorCallback = std::function<void(Color)>;

    // Local rotation angles (degrees).
    static Routine TweenRotate(Node* target, Vector3 start, Vector3 end, float time, EASING_TYPE easing,
                               Callback onComplete);
    static Routine TweenRotate(Node* target, Vector3 start, Vector3 end, float time,
                               AnimationCurve animationCurve, Callback onComplete);
    static Routine TweenScale(Node* target, Vector3 start, Vector3 end, float time, EASING_TYPE easing,
                              Callback onComplete);
    static Routine TweenScale(Node* target, Vector3 start, Vector3 end, float time,
                              AnimationCurve animationCurve, Callback onComplete);

    static Routine TweenColor(Color start, Color end, float time, EASING_TYPE easing, Callback onComplete,
                              ColorCallback onChange);

    // Tints a UI image. Any image type works that derives from engine::Referable (every behaviour
    // does) and has SetColor(engine::Color); the tween ends quietly if the image is destroyed.
    template <class Image>
    requires std::derived_from<Image, engine::Referable> && requires(Image& image, engine::Color c) {
        image.SetColor(c);
    }
    static Routine TweenColorUIImage(Image* target, Color start, Color end, float time, EASING_TYPE easing,
                                     Callback onComplete) {
        engine::Ref<Image> image(target);
        return ColorTargetRun(
            [image](Color c) {
                Image* i = image.Get();
                if (!i) {
                    return false;
                }
                i->SetColor(c);
                return true;
            },
            start, end, time, easing, std::move(onComplete));
    }
    // The same through a setter, for targets that are not a single image.
    static Routine TweenColorUIImage(ColorCallback setColor, Color start, Color end, float time,
                                     EASING_TYPE easing, Callback onComplete);

    // Ends by reporting `start` unless isLoop.
    static Routine TweenColorPingPong(Color start, Color end, float time, bool isLoop, EASING_TYPE easing,
                                      Callback onComplete, ColorCallback onChange);
    static Routine TweenColorPingPong(Color start, Color end, float time, int loopCount, EASING_TYPE easing,
                                      Callback onComplete, ColorCallback onChange);

    // onChange is required (an empty one is logged and the tween runs without reporting).
    static Routine TweenFloat(float start, float end, float time, bool isUnscaleTime, EASING_TYPE easing,
                              Callback onComplete, FloatCallback onChange);
    // Ends with start + (end - start) * curve(1), which need not be `end`.
    static Routine TweenFloat(float start, float end, float time, bool isUnscaleTime,
                              AnimationCurve animationCurve, Callback onComplete, FloatCallback onChange);
    // Reports `start` at once, waits startDelay seconds (real if isUnscaleTime), then tweens.
    static Routine TweenFloat(float start, float end, float time, float startDelay, bool isUnscaleTime,
                              EASING_TYPE easing, Callback onComplete, FloatCallback onChange);

    static Routine TweenFloatPingPong(float start, float end, float time, int loopCount, EASING_TYPE easing,
                                      Callback onComplete, FloatCallback onChange);
    // Never ends: runs until stopped.
    static Routine TweenFloatPingPong(float start, float end, float time, EASING_TYPE easing,
                                      FloatCallback onChange);
    static Routine TweenFloatPingPong(float start, float end, float time, AnimationCurve animationCurve,
                                      FloatCallback onChange);

    // Per axis start + GetValue(0, end - start, p, easing); an axis whose end equals its start stays.
    // Ends on `start` unless isLoop.
    static Routine TweenScalePingPong(Node* target, Vector3 start, Vector3 end, float time, bool isLoop,
                                      EASING_TYPE easing, Callback onComplete);
    static Routine TweenScalePingPong(Node* target, Vector3 start, Vector3 end, float time, bool isLoop,
                                      AnimationCurve animationCurve, Callback onComplete);

    // Ping-pong phase for progress t: 2t up to 0.5, then 2(1 - t); t past 1 counts as 1.
    static float PingPongPhase(float t);

private:
    static Routine ColorTargetRun(std::function<bool(Color)> setColor, Color start, Color end, float time,
                                  EASING_TYPE easing, Callback onComplete);
};

}  // namespace Util
