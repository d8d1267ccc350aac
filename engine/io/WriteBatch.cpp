#include "engine/io/WriteBatch.h"

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::io {
namespace {

bool Failed(std::string* error, const std::string& what, int err) {
    std::string message = what + (err ? std::string(": ") + std::strerror(err) : std::string());
    Log::Error(message);
    if (error) {
        *error = message;
    }
    return false;
}

}  // namespace

WriteBatch::~WriteBatch() {
    for (File& file : m_files) {
        if (file.fd >= 0) {
            ::close(file.fd);
        }
    }
}

bool WriteBatch::Write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    if (CurrentWriteFault() == WriteFault::BeforeWrite) {
        return Failed(error, "write of " + path.string() + " stopped (test fault)", 0);
    }
    if (int err = InjectedFault(IoStep::Open, path)) {
        return Failed(error, "cannot create " + path.string(), err);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Failed(error, "cannot create " + path.string(), errno);
    }
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(path.c_str());
        return Failed(error, "cannot write " + path.string(), err);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (int err = InjectedFault(IoStep::Write, path)) {
            return abandon(err);
        }
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return abandon(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    m_files.push_back(File{path, fd});
    return true;
}

bool WriteBatch::Sync(std::string* error) {
    bool ok = true;
    for (File& file : m_files) {
        if (file.fd < 0) {
            continue;
        }
        if (ok) {
            if (int err = InjectedFault(IoStep::Sync, file.path)) {
                ok = Failed(error, "cannot sync " + file.path.string(), err);
            } else if (::fdatasync(file.fd) != 0) {
                ok = Failed(error, "cannot sync " + file.path.string(), errno);
            }
        }
        const int closeErr = ok ? InjectedFault(IoStep::Close, file.path) : 0;
        if (::close(file.fd) != 0 || closeErr != 0) {
            if (ok) {
                ok = Failed(error, "cannot close " + file.path.string(), closeErr ? closeErr : errno);
            }
        }
        file.fd = -1;
    }
    if (!ok) {
        return false;
    }
    // As a crash right after the files were written would leave them.
    const WriteFault fault = CurrentWriteFault();
    if (fault == WriteFault::AfterTempWritten || fault == WriteFault::BeforeRename) {
        for (const File& file : m_files) {
            (void)Failed(error, "write of " + file.path.string() + " stopped before the rename (test fault)",
                         0);
        }
        return false;
    }
    return true;
}

}  // namespace engine::io
