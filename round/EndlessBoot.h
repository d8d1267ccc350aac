#pragma once

#include "ingame/EndlessRun.h"

#include <cstdint>
#include <optional>

// Starting and ending endless and daily runs in the game scene: the run's first map laid out as
// the attempt, and its result stored once when it ends.
struct EndlessBoot {
    // Builds the attempt of a run (the level number in play is kept for the way back). For the
    // daily `date` names the day and `seed` is ignored.
    static void InitRun(RUN_MODE mode, std::uint64_t seed, const std::optional<RunDate>& date);
    // The daily of the player's today, counted or practice.
    static void InitDailyToday();
    // Leaves the round in play (if any) and plays a new run of `mode` in the game scene: an
    // endless run from the game's random source, or today's daily.
    static void PlayRun(RUN_MODE mode);
    // Stores the result of the run that just ended, once per run; false when there was nothing
    // to store (no run, or stored already).
    static bool FinishRun();
};
