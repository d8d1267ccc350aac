/*
 * Fades a black image in and out by changing its alpha once per frame from a routine. The public
 * fades go through Run, which keeps the single running routine in m_fade; SetScreenBlack stops
 * that routine before it sets the end state itself.
 */
#include "ui/UIFadeOutIn.h"

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"

#include <algorithm>

using engine::Routine;
using engine::RoutineHandle;

namespace {
constexpr float kInstant = 0.0001f;  // seconds
}  // namespace

RoutineHandle UIFadeOutIn::Run(Routine routine) {
    // Two fades running together would both write the alpha each frame.
    StopRoutine(m_fade);
    m_fade = StartRoutine(std::move(routine));
    return m_fade;
}

RoutineHandle UIFadeOutIn::FadeOut(float fadeTime, Action onCompleteFadeOut) {
    return Run(Fade(fadeTime, true, std::move(onCompleteFadeOut)));
}

RoutineHandle UIFadeOutIn::FadeIn(float fadeTime, Action onCompleteFadeIn) {
    return Run(Fade(fadeTime, false, std::move(onCompleteFadeIn)));
}

RoutineHandle UIFadeOutIn::FadeOutIn(Action onCompleteFadeOut, Action onCompleteFadeIn) {
    return Run(FadeBoth(std::move(onCompleteFadeOut), std::move(onCompleteFadeIn)));
}

void UIFadeOutIn::SetScreenBlack(bool isActive) {
    StopRoutine(m_fade);
    if (isActive) {
        Show(1.0f);
    } else {
        Hide();
    }
}

float UIFadeOutIn::overlayAlpha() const {
    auto* img = m_imgFade.Get();
    return img && img->node()->activeSelf() ? img->color.a : 0.0f;
}

bool UIFadeOutIn::overlayShown() const {
    auto* img = m_imgFade.Get();
    return img && img->node()->activeSelf();
}

void UIFadeOutIn::Show(float alpha) {
    if (auto* img = m_imgFade.Get()) {
        img->color = engine::Color{0, 0, 0, alpha};
        img->node()->SetActive(true);
    }
}

void UIFadeOutIn::Hide() {
    if (auto* img = m_imgFade.Get()) {
        img->node()->SetActive(false);
    }
}

Routine UIFadeOutIn::Fade(float fadeTime, bool out, Action onComplete) {
    float t = 0.0f;
    Show(out ? 0.0f : 1.0f);
    for (;;) {
        // With a fadeTime of 0.4 and frames of 0.1 seconds, t goes 0.25, 0.5, 0.75, 1.0, and the
        // next pass ends here.
        if (t >= 1.0f) {
            Show(out ? 1.0f : 0.0f);
            // Waits one more frame at the final alpha before the callback, which may start heavy
            // work.
            co_await engine::NextFrame();
            if (onComplete) {
                onComplete();
            }
            if (!out) {
                Hide();
            }
            co_return;
        }
        // A (near) zero time is an instant fade, even in a frame that has no length yet.
        t += fadeTime > kInstant ? engine::Time::unscaledDeltaTime() / fadeTime : 1.0f;
        // A long frame can push t past 1, so the alpha is clamped.
        const float a = engine::math::Clamp01(t);
        Show(out ? a : 1.0f - a);
        co_await engine::NextFrame();
    }
}

// Both fades run inside one routine, so m_fade covers the pair. The first callback has returned
// before the second fade starts.
Routine UIFadeOutIn::FadeBoth(Action onCompleteFadeOut, Action onCompleteFadeIn) {
    co_await Fade(m_fadeTime, true, std::move(onCompleteFadeOut));
    co_await Fade(m_fadeTime, false, std::move(onCompleteFadeIn));
}
