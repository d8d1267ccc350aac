/*
 * Keeps the records of endless and daily runs: a best per mode and one entry per daily date.
 * BeginDaily decides whether a run is the counted attempt and spends it at once. The caller hands
 * that decision back to RecordRun, which updates the bests, prunes old daily entries and keeps the
 * result for the result screen.
 */
#include "progress/ControllerEndless.h"

#include "progress/Clock.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressRecords.h"
#include "save/Save.h"

#include <algorithm>
#include <tuple>

namespace Controller {
namespace {

std::optional<DateTime> Midnight(const RunDate& date) {
    return DateTime::FromParts(date.year, date.month, date.day);
}

// Drops the days that fell out of the kept window, and any day stored from ahead of it (a clock
// that was set forward) once it is more than the window away.
void DropOldDays(const RunDate& today) {
    const auto now = Midnight(today);
    if (!now) {
        return;
    }
    auto& runs = Save::Endless::saveDailyRuns;
    runs.erase(
        std::remove_if(runs.begin(), runs.end(),
                       [&](const std::shared_ptr<SaveDailyRun>& run) {
                           // The stored key packs the year, then two digits of month and two of
                           // day, so division and remainders take it apart again.
                           const RunDate day{run->date / 10000, run->date / 100 % 100, run->date % 100};
                           const auto then = Midnight(day);
                           if (!then) {
                               // A key that is no calendar day has no age and is dropped.
                               return true;
                           }
                           const std::int64_t age = now->DaysSince(*then);
                           // Entries up to 29 days away in either direction stay; at 30 they go.
                           return age >= Endless::kDailyKeepDays || age <= -Endless::kDailyKeepDays;
                       }),
        runs.end());
}

}  // namespace

RunDate Endless::Today() {
    // Must come first, as it may move lastLoginDate, which is read below.
    User::CheckNewDate();
    DateTime day = Clock::Now();
    // The minimum date means no day change has been stored yet; the clock's day is used then.
    if (const SaveLocalUserData* local = progress::LocalUserSave();
        local && local->lastLoginDate != DateTime::MinValue()) {
        day = local->lastLoginDate;
    }
    const DateTime::Parts parts = day.ToParts();
    return RunDate{parts.year, parts.month, parts.day};
}

bool Endless::IsDailyOpen(const RunDate& date) {
    for (const auto& run : Save::Endless::saveDailyRuns) {
        if (run->date == date.Key()) {
            return !run->counted;
        }
    }
    // A day without an entry has not been played.
    return true;
}

bool Endless::BeginDaily(const RunDate& date) {
    // Read before the entry is marked, since marking it makes the same question answer false.
    const bool open = IsDailyOpen(date);
    if (open) {
        Save::Endless::GetSaveDailyRun(date.Key())->counted = true;
    }
    s_counting = open;
    return open;
}

Endless::Result Endless::RecordRun(RUN_MODE mode, const std::optional<RunDate>& date, bool counted, int score,
                                   int bricks) {
    Result result;
    result.mode = mode;
    result.date = date;
    result.score = score;
    result.bricks = bricks;
    result.counted = counted;
    auto best = Save::Endless::GetSaveEndless(static_cast<int>(mode));
    if (counted) {
        // The score decides and bricks only break a tie: 12 turns with 300 bricks beat 12 with 280
        // but lose to 13 with none. An exact repeat is no new best.
        if (std::tie(score, bricks) > std::tie(best->bestScore, best->bestBricks)) {
            result.isNewBest = true;
            best->bestScore = score;
            best->bestBricks = bricks;
        }
        best->bestTurn = std::max(best->bestTurn, score);
    }
    result.best = best->bestScore;
    result.bestTurn = best->bestTurn;
    if (mode == RUN_MODE::DAILY && date) {
        auto day = Save::Endless::GetSaveDailyRun(date->Key());
        if (counted) {
            // Keeps the day spent even if the run was not started through BeginDaily.
            day->counted = true;
            if (std::tie(score, bricks) > std::tie(day->score, day->bricks)) {
                day->score = score;
                day->bricks = bricks;
            }
        }
        // Replaces the mode's best for display, while isNewBest still refers to the mode's record.
        result.best = day->score;
        // Age is measured from the run's own date, so the entry just written has age 0 and stays.
        DropOldDays(*date);
    }
    s_last = result;
    return result;
}

}  // namespace Controller
