/*
 * Puts a view's animators on unscaled time when one of them raises the event. Awake subscribes to
 * the animators found at that moment, an event from one of them switches them all, and OnDestroy
 * takes the subscriptions back.
 */
#include "ui/ChangeAnimatorUpdateTimeMode.h"

#include "engine/core/Node.h"

#include <string>

using engine::ui::Animator;

void ChangeAnimatorUpdateTimeMode::ChangeTimeMode() {
    // Searched again on each call, so animators added after Awake are switched too, though their
    // own events are not listened to.
    std::vector<Animator*> animators;
    node()->GetBehavioursInChildren<Animator>(animators, true);
    for (Animator* a : animators) {
        a->useUnscaledTime = true;
    }
}

void ChangeAnimatorUpdateTimeMode::Awake() {
    std::vector<Animator*> animators;
    node()->GetBehavioursInChildren<Animator>(animators, true);
    engine::Ref<ChangeAnimatorUpdateTimeMode> self(this);
    for (Animator* a : animators) {
        const Animator::Token token = a->AddEventListener([self](const std::string& name) {
            if (ChangeAnimatorUpdateTimeMode* c = self.Get(); c && name == kEventName) {
                c->ChangeTimeMode();
            }
        });
        m_listening.push_back({a, token});
    }
}

void ChangeAnimatorUpdateTimeMode::OnDestroy() {
    for (Listening& l : m_listening) {
        if (Animator* a = l.animator.Get()) {
            a->RemoveListener(l.token);
        }
    }
    m_listening.clear();
}
