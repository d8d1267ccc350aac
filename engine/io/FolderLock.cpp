/*
 * Takes and drops a non-blocking flock on a lock file inside the folder. Acquire opens the file,
 * tries the lock, and on success writes its process id and keeps the descriptor in m_fd; on a
 * conflict it reads the id found there instead. Release and the destructor close that descriptor,
 * and the file itself stays on disk.
 */
#include "engine/io/FolderLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);  // closing the descriptor drops the flock
        m_fd = -1;
    }
}

bool FolderLock::Acquire(const std::filesystem::path& folder) {
    Release();
    m_holderPid = 0;
    m_error.clear();
    const std::filesystem::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since pread and close can overwrite errno.
        const int err = errno;
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (err != EWOULDBLOCK) {
            m_error = "cannot lock " + file.string() + ": " + std::strerror(err);
            return false;
        }
        m_holderPid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        m_error = "the data folder " + folder.string() + " is in use by another copy of the game" +
                  (m_holderPid > 0 ? " (process " + std::to_string(m_holderPid) + ")" : std::string()) +
                  "; close it first";
        return false;
    }
    // Written only once the lock is held, so a refused copy never erases the holder's id.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The hold is what matters; the id is only for the message of a second copy.
    }
    m_fd = fd;
    return true;
}

}  // namespace engine
