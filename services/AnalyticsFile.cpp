/*
 * Wraps each event in a JSON object and appends it as one line to the backend's file. Send first
 * moves an oversized file aside, then passes the text to AppendLine, which opens and closes the
 * file on each call. Errors travel back as false plus a message built by Fail.
 */
#include "services/AnalyticsFile.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Reads errno, so nothing that may change it can run between the failed call and this one. Returns
// false so that callers can return its result directly.
bool Fail(std::string* error, std::string message) {
    if (errno != 0) {
        message += std::string(": ") + std::strerror(errno);
    }
    if (error) {
        *error = std::move(message);
    }
    return false;
}

}  // namespace

AnalyticsFile::AnalyticsFile(std::filesystem::path file, std::string backend, WallClock clock)
    : m_file(std::move(file)), m_backend(std::move(backend)), m_clock(std::move(clock)) {}

bool AnalyticsFile::AppendLine(const std::filesystem::path& file, std::string_view line, std::string* error) {
    errno = 0;
    if (!engine::io::EnsureDirectory(file.parent_path())) {
        return Fail(error, "cannot create folder " + file.parent_path().string());
    }
    // Read access only to look at the last byte; every write goes to the end (O_APPEND).
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(error, "cannot open " + file.string());
    }
    std::string text;
    text.reserve(line.size() + 2);
    struct stat st {};
    // Starting with a line end means that an empty file, or one whose last byte cannot be read,
    // gets no extra one.
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 &&
        last != '\n') {
        text.push_back('\n');
    }
    text.append(line);
    text.push_back('\n');
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the rest goes out in further rounds.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // close can change errno, which Fail still needs for the message.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return Fail(error, "cannot append to " + file.string());
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        return Fail(error, "cannot close " + file.string());
    }
    return true;
}

bool AnalyticsFile::Send(std::string_view name, engine::json::Value parameters) {
    engine::json::Value event = engine::json::Value::object();
    event["backend"] = m_backend;
    event["name"] = std::string(name);
    event["parameters"] = parameters.is_object() ? std::move(parameters) : engine::json::Value::object();
    event["time"] = FormatUtc(NowOf(m_clock));

    std::error_code ec;
    const auto size = std::filesystem::file_size(m_file, ec);
    // A missing file sets ec and skips this. If the rename fails, the line still goes to the large
    // file.
    if (!ec && size > kMaxBytes) {
        std::filesystem::path old = m_file;
        old += ".old";
        std::filesystem::rename(m_file, old, ec);
    }

    std::string error;
    // Dump escapes line ends inside strings, so one event is always one line.
    if (AppendLine(m_file, engine::json::Dump(event), &error)) {
        return true;
    }
    if (!m_failureLogged) {
        m_failureLogged = true;
        engine::Log::Warning("analytics (" + m_backend + "): " + error + "; events of this run may be lost");
    }
    return false;
}
