#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Dev, Info, Warning, Error };

// Diagnostics. Dev lines are written only in a development build or run (`SetDevelopment(true)`);
// warnings and errors always reach the sink, since they tell the player why something was refused.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Dev(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    static void SetDevelopment(bool on);
    static bool IsDevelopment();
    // Replaces the sink (stderr by default); an empty function restores it. Returns the old one.
    static Sink SetSink(Sink sink);

private:
    static void Write(LogLevel level, std::string_view message);
};

// Collects every line written while it lives; tests use it to check messages.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return m_text; }
    int Lines() const { return m_lines; }
    bool Contains(std::string_view part) const { return m_text.find(part) != std::string::npos; }

private:
    Log::Sink m_previous;
    std::string m_text;
    int m_lines = 0;
};

}  // namespace engine
