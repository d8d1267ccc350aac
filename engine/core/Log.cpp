/*
 * Sends each message through Write, which hands it to the installed sink or, without one, prints
 * it to stderr. The sink and the development flag are shared by the whole program, so a LogCapture
 * diverts everyone's messages until it is destroyed.
 */
#include "engine/core/Log.h"

#include "engine/core/Application.h"

#include <cstdio>

namespace engine {
namespace {
bool g_development = false;
Log::Sink g_sink;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Dev:
            return "dev";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}
}  // namespace

void Log::Dev(std::string_view message) {
    if (g_development) {
        Write(LogLevel::Dev, message);
    }
}
void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::SetDevelopment(bool on) {
    g_development = on;
}
bool Log::IsDevelopment() {
    return g_development;
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void Log::Write(LogLevel level, std::string_view message) {
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(stderr, "%s: %s: %.*s\n", Application::Info().folderName.c_str(), LevelName(level),
                 static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](LogLevel, std::string_view message) {
        m_text.append(message);
        m_text.push_back('\n');
        ++m_lines;
    });
}

// Nested captures must end in reverse order of creation; otherwise the later one puts back a sink
// that points into a destroyed capture.
LogCapture::~LogCapture() {
    Log::SetSink(std::move(m_previous));
}

}  // namespace engine
