/*
 * Takes a popup through opening, open and closing, with the animator's clip events as the signal
 * to move on. OnEnable starts the open clip, whose end event leads to OnCompleteOpenAniamtion and
 * the wiring of the buttons. Close unwires them, and the end event of its clip hands the popup to
 * UIManager. When a clip cannot play, the completion method is called directly, so both ways end
 * alike.
 */
#include "ui/PopupBaseAnimation.h"

#include "engine/core/Node.h"
#include "ui/UIManager.h"

#include <string>

using engine::ui::Animator;

void PopupBaseAnimation::Awake() {
    BindAnimator();
}

Animator* PopupBaseAnimation::BindAnimator() {
    if (!m_anim) {
        m_anim = node()->GetBehaviourInChildren<Animator>(true);
    }
    Animator* anim = m_anim.Get();
    // Awake, OnEnable and Close all come through here; the comparison keeps one listener per
    // animator, since a second would complete each animation twice.
    if (anim != m_bound) {
        if (m_bound && m_listener) {
            m_bound->RemoveListener(m_listener);
        }
        m_bound = anim;
        m_listener = 0;
        if (anim) {
            anim->useUnscaledTime = true;  // popups open and close while the game is paused
            engine::Ref<PopupBaseAnimation> self(this);
            m_listener = anim->AddEventListener([self](const std::string& name) {
                PopupBaseAnimation* p = self.Get();
                if (!p) {
                    return;
                }
                if (name == kOpenEndEvent) {
                    p->OnCompleteOpenAniamtion();
                } else if (name == kCloseEndEvent) {
                    p->OnCompleteCloseAniamtion();
                }
            });
        }
    }
    return anim;
}

void PopupBaseAnimation::OnEnable() {
    popupState = POPUP_ANIMATION_STATE::OPEN_PLAYING_ANIMATION;
    Animator* anim = BindAnimator();
    if (!anim || !anim->HasState(kOpenState) || !anim->Play(kOpenState)) {
        OnCompleteOpenAniamtion();  // nothing to wait for
    }
}

void PopupBaseAnimation::OnCompleteOpenAniamtion() {
    popupState = POPUP_ANIMATION_STATE::OPEN_COMPLETE;
    if (Animator* anim = m_anim.Get(); anim && anim->HasState(kOpenCompleteState)) {
        anim->Play(kOpenCompleteState);
    }
    AddButtonEvent();
}

void PopupBaseAnimation::Close() {
    popupState = POPUP_ANIMATION_STATE::CLOSE_PLAYING_ANIMATION;
    Animator* anim = BindAnimator();
    const bool played = anim && anim->HasState(kCloseState) && anim->Play(kCloseState);
    // Unwired before the completion call below, so the buttons are already off when the manager
    // closes the popup.
    RemoveButtonEvent();
    if (!played) {
        OnCompleteCloseAniamtion();  // a view without the clip closes at once
    }
}

void PopupBaseAnimation::OnCompleteCloseAniamtion() {
    // The state stays CLOSE_PLAYING_ANIMATION here; OnDisable sets CLOSE_COMPLETE.
    if (UIManager* ui = UIManager::Instance()) {
        ui->ClosePopup(this);
    }
}

void PopupBaseAnimation::OnDisable() {
    popupState = POPUP_ANIMATION_STATE::CLOSE_COMPLETE;
}
