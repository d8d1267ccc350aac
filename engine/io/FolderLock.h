#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An exclusive hold on a folder, so two processes never write one player's files: each would
// write its whole memory at quit and the later one would win. The hold is an flock on
// "{folder}/instance.lock", which the system drops when the process ends in any way (a kill
// leaves no stale lock); the file holds the holder's process id, to name it to a second copy.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process (or another FolderLock) holds the folder, or the lock file cannot
    // be made; error() then says which and holderPid() names the holder (0 when unknown).
    bool Acquire(const std::filesystem::path& folder);
    void Release();

    bool held() const { return m_fd >= 0; }
    long holderPid() const { return m_holderPid; }
    const std::string& error() const { return m_error; }

    static constexpr const char* kFileName = "instance.lock";

private:
    int m_fd = -1;
    long m_holderPid = 0;
    std::string m_error;
};

}  // namespace engine
