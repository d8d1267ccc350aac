#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"

#include <functional>

// The full-screen black overlay of scene changes. Fades run on real time, so they go on while the
// game is paused. One fade runs at a time: a new one replaces the running one (whose callback is
// then not called). The overlay catches touches while it is shown.
class UIFadeOutIn : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> m_imgFade;
    float m_fadeTime = 0.4f;  // seconds

    using Action = std::function<void()>;
    // Shows the overlay and darkens it to opaque black over `fadeTime`; then `onComplete`. The
    // overlay stays shown.
    engine::RoutineHandle FadeOut(float fadeTime, Action onCompleteFadeOut);
    // Clears the overlay over `fadeTime`; then `onComplete`, and hides it.
    engine::RoutineHandle FadeIn(float fadeTime, Action onCompleteFadeIn);
    // Out, then in, both with m_fadeTime.
    engine::RoutineHandle FadeOutIn(Action onCompleteFadeOut, Action onCompleteFadeIn);
    // Opaque black at once (true) or hidden (false); stops a running fade.
    void SetScreenBlack(bool isActive);

    bool isFading() const { return m_fade.IsRunning(); }
    float overlayAlpha() const;
    bool overlayShown() const;

private:
    engine::Routine Fade(float fadeTime, bool out, Action onComplete);
    engine::Routine FadeBoth(Action onCompleteFadeOut, Action onCompleteFadeIn);
    void Show(float alpha);
    void Hide();
    engine::RoutineHandle Run(engine::Routine routine);

    engine::RoutineHandle m_fade;
};
