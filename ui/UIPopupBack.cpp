/*
 * Sets the panel image's opacity, always over black, and its raycast flag, if assigned.
 */
#include "ui/UIPopupBack.h"

void UIPopupBack::SetAlpha(float alpha) {
    if (auto* img = m_imgBack.Get()) {
        img->color = engine::Color{0, 0, 0, alpha};
    }
}

void UIPopupBack::SetRaycastTarget(bool isActive) {
    if (auto* img = m_imgBack.Get()) {
        img->raycastTarget = isActive;
    }
}
