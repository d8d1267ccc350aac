#pragma once

#include "ingame/GameState.h"

#include <string_view>

// What the field manager asks of the round around it: the state of the round, the step to CHECK
// at the end of a turn change, and the effect sounds. The default reads and changes the in-game
// record and plays no sound; the scene installs one that reaches the sound manager.
class FieldHost {
public:
    virtual ~FieldHost() = default;

    virtual GAME_STATE GetState() const;
    // The turn change has ended: the round decides clear / lost / go on.
    virtual void SetStateCheck();
    // One effect sound by its name ("brickDown", "boom", ...).
    virtual void PlayEffectSound(std::string_view name);

    // The host used when none is set.
    static FieldHost& Default();
};
