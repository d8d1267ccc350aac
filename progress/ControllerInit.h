#pragma once

#include "ingame/IngameHooks.h"

namespace Controller {

// The start pass over all controllers, after the runtime records are built (and again after a
// cloud restore): item unlocks and pending items, pending gems, ball checks, achievement catch-up.
void Init();

// The in-game record's hooks into the progression layer (level table, last cleared level, free
// item, splash offer, start-item use), on top of IngameHooks::Defaults(); analytics stay empty.
IngameHooks ProgressIngameHooks();

// Every progression event emptied and the hooks cleared (tests rebuild from scratch).
void ResetProgress();

}  // namespace Controller
