#pragma once

#include "engine/core/Rng.h"

#include <functional>
#include <string_view>

// What the effects reach outside the field: the effect sounds (by the sound manager's effect
// names, "energyGathering", "laserScatter", "warning", ...) and a random source of their own, so
// that shards and crackles never shift the game's draws from the shared generator.
class EffectHooks {
public:
    using SoundHook = std::function<void(std::string_view name)>;

    // Empty: effects are silent (the default, and what tests start from).
    static void SetSoundHook(SoundHook hook);
    static void PlaySound(std::string_view name);

    static engine::Rng& Random();
};
