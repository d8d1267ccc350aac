/*
 * Replays a particle node at a given world point and starts a routine that hides it after
 * kShowSeconds.
 */
#include "ui/UIButtonParticle.h"

#include "engine/core/Node.h"

engine::Node* UIButtonParticle::View() const {
    engine::Node* view = m_objParticle.Get();
    return view ? view : node();
}

void UIButtonParticle::ShowParticle(engine::Vector3 worldPosi) {
    engine::Node* view = View();
    // Stopped first, or the pending hide of an earlier press would cut this burst short.
    StopRoutine(m_hide);
    view->SetActive(false);  // a burst still on screen starts over
    view->SetActive(true);
    engine::Vector3 local = view->parent() ? view->parent()->InverseTransformPoint(worldPosi) : worldPosi;
    local.z = 0.0f;
    view->SetLocalPosition(local);
    if (node()->activeInHierarchy()) {
        m_hide = StartRoutine(HideLater());
    }
}

engine::Routine UIButtonParticle::HideLater() {
    co_await engine::WaitForSecondsRealtime(kShowSeconds);
    View()->SetActive(false);
}
