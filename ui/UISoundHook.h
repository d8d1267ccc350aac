#pragma once

#include <functional>
#include <string_view>

// Effect sounds asked for by the UI layer. The sound manager fills `playEffect` when it starts
// (SoundManager::PlayEffectSound by effect name); until then nothing plays.
struct UISoundHook {
    static std::function<void(std::string_view effectName)> playEffect;

    static void PlayEffect(std::string_view effectName);
    // Routes every button's and toggle's click sound ("button" unless the control says otherwise)
    // to PlayEffect. The UI manager does this when it is created.
    static void InstallButtonSound();
};
