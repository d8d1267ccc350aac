#pragma once

#include "engine/ui/AnimationClip.h"

#include <string>

namespace engine::ui {
class Animator;
}

// The popups' shared open and close clips: the panel scales 0.85 → 1.05 → 1 and fades in over
// 0.25 s; closing shrinks it back to 0.85 and fades it out over 0.15 s. Each clip ends with the
// event PopupBaseAnimation waits for.
struct PopupAnimationClips {
    static constexpr float kOpenSeconds = 0.25f;
    static constexpr float kCloseSeconds = 0.15f;

    // `panelPath`: the node that scales and fades, below the animator's node ("" for itself). The
    // fade acts on the panel's CanvasGroup (or its graphic).
    static engine::ui::ClipPtr Open(const std::string& panelPath = "");
    static engine::ui::ClipPtr OpenComplete(const std::string& panelPath = "");
    static engine::ui::ClipPtr Close(const std::string& panelPath = "");
    // Adds all three to an animator.
    static void AddTo(engine::ui::Animator& animator, const std::string& panelPath = "");
};
