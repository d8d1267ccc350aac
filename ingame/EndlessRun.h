#pragma once

#include "ingame/EndlessRows.h"
#include "ingame/TableMap.h"

#include <cstdint>
#include <optional>
#include <string>

// How the round in play was chosen: a level of the path, an endless run or the day's run.
enum class RUN_MODE : int {
    LEVEL = 0,
    ENDLESS = 1,
    DAILY = 2,
};

// A calendar day, the daily run's key.
struct RunDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const RunDate&) const = default;
    // "2026-12-25".
    std::string ToText() const;
    // Nothing unless the text is such a date of a real day.
    static std::optional<RunDate> FromText(const std::string& text);
    int Key() const { return year * 10000 + month * 100 + day; }
};

// The endless or daily run in play: its seed, the rows it has fed and what it scored. A run is a
// round whose map grows a row at every turn change; the field asks for the row just before it
// feeds its top row. One run at a time (the round is one too).
class EndlessRun {
public:
    // Starts a run and returns its first map, `width` columns: the starting rows near the top and
    // one row in reserve, so the field never runs out of bricks to come and never counts as clear.
    static TableMap Start(RUN_MODE mode, std::uint64_t seed, int width = 11);
    // Back to the level path.
    static void Stop();
    static bool IsActive() { return s_mode != RUN_MODE::LEVEL; }
    static RUN_MODE Mode() { return s_mode; }

    // The seed of a day's run: the same for everyone on that date.
    static std::uint64_t DailySeed(const RunDate& date);
    static const std::optional<RunDate>& Date() { return s_date; }
    static void SetDate(const std::optional<RunDate>& date) { s_date = date; }

    // Called by the field at every turn change, before it feeds its top row: one turn survived,
    // and the map columns get their next rows.
    static void FeedRows();

    // Turns survived: the score.
    static int Turns() { return s_turns; }
    // Bricks destroyed so far: the tiebreak between equal scores.
    static int Bricks();
    // True once for each run: the caller that sees it stores the run's result.
    static bool TakeFinish();

private:
    static void AppendRow();

    static inline RUN_MODE s_mode = RUN_MODE::LEVEL;
    static inline std::optional<RunDate> s_date;
    static inline std::optional<EndlessRows> s_rows;
    static inline int s_turns = 0;
    static inline int s_rowsMade = 0;
    static inline int s_added = 0;  // breakable bricks given to the field
    static inline bool s_finished = false;
};
