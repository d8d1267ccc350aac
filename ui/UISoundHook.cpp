/*
 * Forwards effect names from UI controls to the function in playEffect; an empty name or an unset
 * function plays nothing.
 */
#include "ui/UISoundHook.h"

#include "engine/ui/Selectable.h"

std::function<void(std::string_view)> UISoundHook::playEffect;

void UISoundHook::PlayEffect(std::string_view effectName) {
    if (playEffect && !effectName.empty()) {
        playEffect(effectName);
    }
}

void UISoundHook::InstallButtonSound() {
    engine::ui::Selectable::SetSoundHook([](std::string_view name) { PlayEffect(name); });
}
