#pragma once

#include "engine/io/Json.h"
#include "services/WallClock.h"

#include <filesystem>
#include <string>
#include <string_view>

// Where a desktop analytics backend sends its events: one JSON object per line
// ({"backend", "name", "parameters", "time"}) appended to a file in the data dir.
class AnalyticsFile {
public:
    AnalyticsFile(std::filesystem::path file, std::string backend, WallClock clock = {});

    // Appends one event. False when the line could not be written; only the first failure is
    // logged, since analytics must never flood the log or stop the game.
    bool Send(std::string_view name, engine::json::Value parameters = engine::json::Value::object());

    const std::filesystem::path& file() const { return m_file; }

    // Appends `line` and a line end with one O_APPEND write, so earlier lines are never touched.
    // A file whose last line was cut short (a crash mid-write) first gets the missing line end, so
    // the damage stays confined to that one line.
    static bool AppendLine(const std::filesystem::path& file, std::string_view line,
                           std::string* error = nullptr);

    // A file larger than this is moved aside to "<name>.old" before the next line.
    static constexpr std::uintmax_t kMaxBytes = 8u * 1024u * 1024u;

private:
    std::filesystem::path m_file;
    std::string m_backend;
    WallClock m_clock;
    bool m_failureLogged = false;
};
