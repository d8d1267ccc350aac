/*
 * Builds the three popup clips in code under the state and event names that PopupBaseAnimation
 * looks up. AddTo puts them on an animator, after which the end events of the open and close clips
 * drive the popup from one state to the next.
 */
#include "ui/PopupAnimationClips.h"

#include "engine/ui/Animator.h"
#include "ui/PopupBaseAnimation.h"

#include <memory>

using engine::ui::AnimationClip;
using engine::ui::AnimationCurve;
using engine::ui::AnimProperty;
using engine::ui::ClipPtr;

ClipPtr PopupAnimationClips::Open(const std::string& panelPath) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = PopupBaseAnimation::kOpenState;
    clip->length = kOpenSeconds;
    // The scale peaks at 1.05 after 0.15 s (0.6 of 0.25 s), the moment the alpha reaches 1, so the
    // panel settles back to 1 fully opaque.
    clip->Track(
        panelPath, AnimProperty::Scale,
        AnimationCurve{{0.0f, 0.85f, true}, {kOpenSeconds * 0.6f, 1.05f, true}, {kOpenSeconds, 1.0f}});
    clip->Track(panelPath, AnimProperty::Alpha, AnimationCurve{{0.0f, 0.0f}, {kOpenSeconds * 0.6f, 1.0f}});
    clip->Event(kOpenSeconds, PopupBaseAnimation::kOpenEndEvent);
    return clip;
}

ClipPtr PopupAnimationClips::OpenComplete(const std::string& panelPath) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = PopupBaseAnimation::kOpenCompleteState;
    // Zero length with a single key per track: it only sets the final pose, scale 1 and alpha 1,
    // and raises no event.
    clip->length = 0.0f;
    clip->Track(panelPath, AnimProperty::Scale, AnimationCurve{{0.0f, 1.0f}});
    clip->Track(panelPath, AnimProperty::Alpha, AnimationCurve{{0.0f, 1.0f}});
    return clip;
}

ClipPtr PopupAnimationClips::Close(const std::string& panelPath) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = PopupBaseAnimation::kCloseState;
    clip->length = kCloseSeconds;
    // Starts from the pose OpenComplete sets, so an open popup closes without a jump.
    clip->Track(panelPath, AnimProperty::Scale, AnimationCurve{{0.0f, 1.0f, true}, {kCloseSeconds, 0.85f}});
    clip->Track(panelPath, AnimProperty::Alpha, AnimationCurve{{0.0f, 1.0f}, {kCloseSeconds, 0.0f}});
    clip->Event(kCloseSeconds, PopupBaseAnimation::kCloseEndEvent);
    return clip;
}

void PopupAnimationClips::AddTo(engine::ui::Animator& animator, const std::string& panelPath) {
    // Shared by every popup: the clips hold no state of their own.
    static const ClipPtr open = Open(), openComplete = OpenComplete(), close = Close();
    if (panelPath.empty()) {
        animator.AddClip(open);
        animator.AddClip(openComplete);
        animator.AddClip(close);
    } else {
        // The path is part of the tracks, so a popup with its own panel path gets clips built for
        // it on each call.
        animator.AddClip(Open(panelPath));
        animator.AddClip(OpenComplete(panelPath));
        animator.AddClip(Close(panelPath));
    }
}
