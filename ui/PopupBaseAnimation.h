#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "ui/PopupBase.h"

enum class POPUP_ANIMATION_STATE {
    OPEN_PLAYING_ANIMATION = 0,
    OPEN_COMPLETE = 1,
    CLOSE_PLAYING_ANIMATION = 2,
    CLOSE_COMPLETE = 3,
};

// A popup with open and close animations, played on real time by its animator `m_anim` (found
// below the view when not set): "PopupOpen" when shown, then "PopupOpenComplete"; "PopupClose" on
// Close. The clips end with the events "OnCompleteOpenAniamtion" and "OnCompleteCloseAniamtion".
// Buttons are wired only once the view is fully open. A view without the clip skips that animation.
// Subclasses that override Awake, OnEnable or OnDisable call the base first.
class PopupBaseAnimation : public PopupBase {
public:
    static constexpr const char* kOpenState = "PopupOpen";
    static constexpr const char* kOpenCompleteState = "PopupOpenComplete";
    static constexpr const char* kCloseState = "PopupClose";
    static constexpr const char* kOpenEndEvent = "OnCompleteOpenAniamtion";
    static constexpr const char* kCloseEndEvent = "OnCompleteCloseAniamtion";

    POPUP_ANIMATION_STATE popupState = POPUP_ANIMATION_STATE::CLOSE_COMPLETE;
    engine::Ref<engine::ui::Animator> m_anim;

    bool IsOpenComplete() const { return popupState == POPUP_ANIMATION_STATE::OPEN_COMPLETE; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnCompleteOpenAniamtion();
    // Plays the close animation; the popup leaves the manager's stack when it ends.
    virtual void Close();
    virtual void OnCompleteCloseAniamtion();

private:
    engine::ui::Animator* BindAnimator();

    engine::ui::Animator* m_bound = nullptr;
    engine::ui::Animator::Token m_listener = 0;
};
