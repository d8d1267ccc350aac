#pragma once

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

// "SceneGameDemo": the game scene with a player who, once the round waits for the first shot,
// puts a finger on the field, drags for a second with the aim line showing and lets go, through
// the real pointer path (input, UI, touch surface). Headless screenshots of the scene in play come
// from it: `plinkora --headless --scene SceneGameDemo --frames N --screenshot FILE`.
class SceneGameDemo : public engine::Behaviour {
public:
    static constexpr float kAimSeconds = 1.0f;

    static void Register();

    void Start() override;

private:
    engine::Routine Play();
};
