#pragma once

#include "engine/core/Rng.h"

// The effects' random source of their own, so that shards and crackles never shift the game's
// draws from the shared generator.
class EffectHooks {
public:
    static engine::Rng& Random();
};
