#pragma once

#include "ingame/GameState.h"

// What the field manager asks of the round around it: the state of the round and the step to
// CHECK at the end of a turn change. The default reads and changes the in-game record.
class FieldHost {
public:
    virtual ~FieldHost() = default;

    virtual GAME_STATE GetState() const;
    // The turn change has ended: the round decides clear / lost / go on.
    virtual void SetStateCheck();

    // The host used when none is set.
    static FieldHost& Default();
};
