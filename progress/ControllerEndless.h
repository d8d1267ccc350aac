#pragma once

#include "ingame/EndlessRun.h"

#include <optional>

namespace Controller {

// What a finished run leaves to show.
struct EndlessResult {
    RUN_MODE mode = RUN_MODE::ENDLESS;
    std::optional<RunDate> date;  // the daily's day
    int score = 0;                // turns survived
    int bricks = 0;
    int best = 0;  // the mode's best score (for the daily: the day's counted score)
    int bestTurn = 0;
    bool counted = true;  // false for a daily practice run
    bool isNewBest = false;
};

// The endless and daily runs' records: the best per mode, the day's counted daily attempt and the
// day's best, kept for kDailyKeepDays.
struct Endless {
    static constexpr int kDailyKeepDays = 30;
    using Result = EndlessResult;

    // The daily's day: the local day of the last day change, which follows the game's one rule
    // (a new day once a whole day has passed since the last change; a clock set back waits).
    static RunDate Today();
    // Starts the day's run: true when it is the counted attempt (the first of that day), which is
    // spent from here, so leaving a bad run does not give a fresh one.
    static bool BeginDaily(const RunDate& date);
    // Whether the day's counted attempt is still to play.
    static bool IsDailyOpen(const RunDate& date);
    // Stores a finished run (a practice run stores nothing) and returns what to show. Days older
    // than kDailyKeepDays before `date` are dropped.
    static Result RecordRun(RUN_MODE mode, const std::optional<RunDate>& date, bool counted, int score,
                            int bricks);
    // The last recorded run.
    static const Result& LastResult() { return s_last; }
    // Whether the run in play is the counted daily attempt.
    static bool IsCounting() { return s_counting; }
    static void SetCounting(bool counting) { s_counting = counting; }

private:
    static inline Result s_last;
    static inline bool s_counting = true;
};

}  // namespace Controller
