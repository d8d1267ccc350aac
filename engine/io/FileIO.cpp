#include "engine/io/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::io {
namespace {
WriteFault g_fault = WriteFault::None;
std::atomic<unsigned> g_counter{0};

bool Fail(std::string* error, const std::string& what) {
    std::string message = what + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    Log::Error(message);
    if (error) {
        *error = message;
    }
    return false;
}
}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(out).str();
}

void SetWriteFaultForTesting(WriteFault fault) { g_fault = fault; }

bool EnsureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) {
        return true;
    }
    std::filesystem::create_directories(dir, ec);
    return !ec && std::filesystem::is_directory(dir, ec);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    errno = 0;
    std::filesystem::path dir = path.parent_path();
    if (!EnsureDirectory(dir)) {
        return Fail(error, "cannot create folder " + dir.string());
    }
    if (g_fault == WriteFault::BeforeWrite) {
        errno = 0;
        return Fail(error, "write of " + path.string() + " stopped (test fault)");
    }
    // A temporary left by a killed run can carry the same name; take the next one then.
    std::filesystem::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = path;
        tmp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_counter++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return Fail(error, "cannot create " + tmp.string());
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return Fail(error, "cannot write " + tmp.string());
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot sync " + tmp.string());
    }
    if (::close(fd) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot close " + tmp.string());
    }
    if (g_fault == WriteFault::AfterTempWritten || g_fault == WriteFault::BeforeRename) {
        errno = 0;
        return Fail(error, "write of " + path.string() + " stopped before the rename (test fault)");
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot replace " + path.string());
    }
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);  // the rename is durable once the folder is; a failure here loses nothing
        ::close(dfd);
    }
    return true;
}

}  // namespace engine::io
