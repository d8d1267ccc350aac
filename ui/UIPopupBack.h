#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// The shared black panel the UI manager puts under the popup that wants it, dimming (and, when
// asked, blocking) everything below.
class UIPopupBack : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> m_imgBack;

    void SetAlpha(float alpha);
    void SetRaycastTarget(bool isActive);
};
