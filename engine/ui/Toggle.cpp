#include "engine/ui/Toggle.h"

#include "engine/core/Node.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on, bool notify) {
    bool changed = on != m_isOn;
    m_isOn = on;
    ShowGraphic();
    if (changed && notify) {
        onValueChanged.Fire();
    }
}

void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Node* g = graphic.Get()) {
        g->SetActive(m_isOn);
    }
}

}  // namespace engine::ui
