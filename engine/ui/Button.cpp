/*
 * Clicks from code, sound first, by way of the OnClick hook.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Click() {
    if (IsInteractable()) {
        PlaySound(clickSound);
        OnClick();
    }
}

}  // namespace engine::ui
