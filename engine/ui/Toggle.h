#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Node;
}

namespace engine::ui {

// An on/off control: a click flips it; `graphic` (a check mark, an "on" pad) is shown while on;
// `onValueChanged` fires after each change (read isOn() in the callback).
class Toggle : public Selectable {
public:
    Ref<Node> graphic;
    Event onValueChanged;

    bool isOn() const { return m_isOn; }
    // `notify` false changes the state quietly (views drawing from their model).
    void SetIsOn(bool on, bool notify = true);

    void Awake() override;

protected:
    void OnClick() override { SetIsOn(!m_isOn); }

private:
    void ShowGraphic();
    bool m_isOn = false;
};

}  // namespace engine::ui
