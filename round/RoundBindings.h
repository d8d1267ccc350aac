#pragma once

#include "round/RoundHooks.h"

class AnalyticsSink;

namespace engine {
class SoundCues;
}

// What the scene builder hands the round at Init, once: the services the round and the managers
// it drives use for as long as the scene lives. Null entries are silent.
struct RoundBindings {
    // Effect sounds of the round, the field, its brick views, the effects and the balls.
    engine::SoundCues* sound = nullptr;
    // The round's analytics events (level start and fail, stage gems, continues, tutorial items).
    // The played game only: tests and the scenario runner must leave no event files behind.
    AnalyticsSink* analytics = nullptr;
    // Progress, gems, items, the tutorial flag, music and the next attempt.
    RoundHooks hooks = RoundHooks::Defaults();
};
