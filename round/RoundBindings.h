#pragma once

namespace engine {
class SoundCues;
}

// What the scene builder hands the round at Init, once: the services the round and the managers
// it drives use for as long as the scene lives. Null entries are silent.
struct RoundBindings {
    // Effect sounds of the round, the field, its brick views and the balls.
    engine::SoundCues* sound = nullptr;
};
