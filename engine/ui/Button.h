#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A pressable control: `onClick` fires when a press is released over the same button.
class Button : public Selectable {
public:
    Event onClick;

    // Clicks as if pressed and released (tools, the scenario runner, tests); ignored when not interactable.
    void Click();

protected:
    void OnClick() override { onClick.Fire(); }
};

}  // namespace engine::ui
