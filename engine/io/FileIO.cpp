/*
 * Reads whole files and replaces them so that the target name holds either the old content or the
 * new. A write goes to a uniquely named temporary, which is synced and then renamed over the
 * target, with the folder synced last; that order is what the guarantee rests on. Failed writes,
 * renames and folder syncs end in Fail, which takes the reason from errno, so errno is saved
 * across cleanup calls. Process-wide test hooks can fail or stop the steps on the way.
 */
#include "engine/io/FileIO.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In the browser files live in memory, and the page's IDBFS mount copies the data folder to
// IndexedDB. A copy is one IndexedDB transaction and starts after the frame that asked for it, so
// it only ever holds whole saves: a reload at any moment finds the old save or the new one. A copy
// asked for while one runs is made once that one ends. The page starts a waiting copy at once when
// it is hidden or unloaded (Module.plinkoraSync.flush), and reads the counts for its tests.
// clang-format off
EM_JS(void, plinkora_request_browser_sync, (), {
    var s = Module.plinkoraSync;
    if (!s) {
        // again marks a request no copy has picked up yet, timer a copy that is scheduled but not
        // started; done and failed count the finished ones.
        s = Module.plinkoraSync = {running: false, again: false, timer: 0, done: 0, failed: 0};
        // Clears again before copying, so a request that arrives during the copy sets it anew and
        // the callback schedules one more. Ten requests during one copy still lead to a single
        // follow-up.
        var run = function() {
            s.timer = 0;
            s.again = false;
            s.running = true;
            // false copies from memory to the browser's storage; true would load in the other
            // direction.
            FS.syncfs(false, function(err) {
                s.running = false;
                if (err) {
                    s.failed++;
                    console.warn("plinkora: the save could not be copied to the browser's storage: " + err);
                } else {
                    s.done++;
                }
                if (s.again) {
                    s.timer = setTimeout(run, 0);
                }
            });
        };
        // Without a timer there is nothing to bring forward: either no request waits, or a copy is
        // running and its callback will take the request.
        s.flush = function() {
            if (s.timer) {
                clearTimeout(s.timer);
                run();
            }
        };
        s.schedule = function() {
            s.again = true;
            // The zero timeout lets the current task finish first, so several writes in one go
            // share a copy.
            if (!s.running && !s.timer) {
                s.timer = setTimeout(run, 0);
            }
        };
    }
    s.schedule();
});
// clang-format on
#endif

namespace engine::io {
namespace {
WriteFault g_fault = WriteFault::None;
// Atomic, so two threads naming a temporary at once get different numbers.
std::atomic<unsigned> g_counter{0};

IoFaultHook& Hook() {
    static IoFaultHook hook;
    return hook;
}

// The text is built before logging, which could change errno; an errno of 0 means there is no
// system reason to add. Returns false so that a caller can report and return in one statement.
bool Fail(std::string* error, const std::string& what) {
    std::string message = what + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    Log::Error(message);
    if (error) {
        *error = message;
    }
    return false;
}

// The folder sync of a single replaced file: the file is whole either way, so a failure here
// loses nothing and is not reported.
void SyncFolderOfOneFile(const std::filesystem::path& dir) {
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#ifdef __EMSCRIPTEN__
    plinkora_request_browser_sync();
#endif
}
}  // namespace

int InjectedFault(IoStep step, const std::filesystem::path& path) {
    return Hook() ? Hook()(step, path) : 0;
}

WriteFault CurrentWriteFault() {
    return g_fault;
}

// Stays in the target's folder because a rename cannot cross file systems. In process 42 the first
// name for a.sav is a.sav.tmp.42.0, the next ends in .1.
std::filesystem::path TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_counter++);
    return tmp;
}

bool SyncFolder(const std::filesystem::path& dir, std::string* error) {
    errno = 0;
    const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : dir;
    if (int err = InjectedFault(IoStep::Sync, folder)) {
        errno = err;
        return Fail(error, "cannot sync the folder " + folder.string());
    }
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        return Fail(error, "cannot open the folder " + folder.string());
    }
    const bool synced = ::fsync(dfd) == 0;
    // close may overwrite errno, so the value from fsync is kept for the message.
    const int err = errno;
    ::close(dfd);
    errno = err;
    return synced || Fail(error, "cannot sync the folder " + folder.string());
}

ReadResult ReadFileChecked(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result;
    // Sorts an errno into the two kinds of failure. ENOTDIR means that a parent in the path is not
    // a folder, so the file cannot exist either. Absent leaves error empty.
    auto unreadable = [&](int err) {
        result.status =
            (err == ENOENT || err == ENOTDIR) ? ReadResult::Status::Absent : ReadResult::Status::Unreadable;
        if (result.status == ReadResult::Status::Unreadable) {
            result.error = path.string() + ": " + std::strerror(err);
        }
        return result;
    };
    if (int err = InjectedFault(IoStep::Read, path)) {
        return unreadable(err);
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return unreadable(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int err = errno;
        ::close(fd);
        return unreadable(err);
    }
    // Opening a folder read-only succeeds, so it is turned away by its type.
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return unreadable(EISDIR);
    }
    // Exactly maxBytes is allowed: with a limit of 100, 100 bytes pass and 101 do not. The check
    // comes before the reserve, so a huge file costs no memory.
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        result.status = ReadResult::Status::TooLarge;
        result.error = path.string() + ": " + std::to_string(info.st_size) + " bytes, more than the " +
                       std::to_string(maxBytes) + " it may hold";
        return result;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0));
    char buffer[65536];
    for (;;) {
        // A read may return less than asked for, so only 0 ends the loop. EINTR means a signal
        // came before any data, and the read is repeated.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            ::close(fd);
            return unreadable(err);
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) {  // grew while being read
            ::close(fd);
            result.status = ReadResult::Status::TooLarge;
            result.error =
                path.string() + ": more than the " + std::to_string(maxBytes) + " bytes it may hold";
            return result;
        }
    }
    ::close(fd);
    result.status = ReadResult::Status::Ok;
    // Handed over only here, so a failed or oversized read never returns part of a file.
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    ReadResult result = ReadFileChecked(path);
    if (!result.ok()) {
        return std::nullopt;
    }
    return std::move(result.bytes);
}

void SetWriteFaultForTesting(WriteFault fault) {
    g_fault = fault;
}

void SetIoFaultHookForTesting(IoFaultHook hook) {
    Hook() = std::move(hook);
}

bool EnsureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    // An empty path is the parent of a bare file name, meaning the working directory, so there is
    // nothing to create.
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
    // O_EXCL makes open fail with EEXIST instead of reusing an existing file. Only that error
    // leads to another try, each under a new name, up to 16 in all.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = TemporaryPath(path);
        if (int err = InjectedFault(IoStep::Open, path)) {
            errno = err;
            break;
        }
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return Fail(error, "cannot create " + tmp.string());
    }
    // For failures while fd is open. The errno of the failed step is put back last, since close
    // and unlink may change it.
    auto abandon = [&](int err, const std::string& what) {
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = err;
        return Fail(error, what);
    };
    std::size_t done = 0;
    // write may take only a part: if it accepts 60 of 100 bytes, the next round sends 40 from
    // offset 60. Empty content skips the loop and gives an empty file.
    while (done < bytes.size()) {
        if (int err = InjectedFault(IoStep::Write, path)) {
            return abandon(err, "cannot write " + tmp.string());
        }
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return abandon(errno, "cannot write " + tmp.string());
        }
        done += static_cast<std::size_t>(n);
    }
    if (int err = InjectedFault(IoStep::Sync, path)) {
        return abandon(err, "cannot sync " + tmp.string());
    }
    // Must come before the rename; otherwise a power loss could leave the target's name on a file
    // whose data never reached the disk.
    if (::fdatasync(fd) != 0) {  // the size is synced with the data; the rest of the inode need not be
        return abandon(errno, "cannot sync " + tmp.string());
    }
    int closeErr = InjectedFault(IoStep::Close, path);
    // The real close runs even with an injected fault, so the descriptor does not leak. After this
    // line fd is closed and abandon must not be called.
    if (::close(fd) != 0 || closeErr != 0) {
        int saved = closeErr ? closeErr : errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot close " + tmp.string());
    }
    if (g_fault == WriteFault::AfterTempWritten || g_fault == WriteFault::BeforeRename) {
        errno = 0;
        return Fail(error, "write of " + path.string() + " stopped before the rename (test fault)");
    }
    // An injected error skips the real rename, so the target keeps its old content.
    if (int err = InjectedFault(IoStep::Rename, path); err != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = err ? err : errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot replace " + path.string());
    }
    SyncFolderOfOneFile(dir);
    return true;
}

// A failed folder sync does not change the result; a caller that must know uses RenameFile and
// SyncFolder.
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
    if (!RenameFile(from, to, error)) {
        return false;
    }
    SyncFolderOfOneFile(to.parent_path());
    return true;
}

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
    errno = 0;
    // The hook is given the target's path, not the source's.
    if (int err = InjectedFault(IoStep::Rename, to); err != 0 || ::rename(from.c_str(), to.c_str()) != 0) {
        errno = err ? err : errno;
        return Fail(error, "cannot replace " + to.string());
    }
    return true;
}

void KeepDamagedCopy(const std::filesystem::path& path) {
    constexpr int kCopies = 3;
    auto copy = [&](int n) {
        std::filesystem::path p = path;
        p += n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        return p;
    };
    std::error_code ec;
    std::filesystem::remove(copy(kCopies), ec);
    // Works from the oldest down, so each copy moves into a place just vacated: .damaged.2 becomes
    // .damaged.3, then .damaged becomes .damaged.2. In the other order the newer copy would
    // overwrite the older.
    for (int n = kCopies - 1; n >= 1; --n) {
        if (std::filesystem::exists(copy(n), ec)) {
            std::filesystem::rename(copy(n), copy(n + 1), ec);
        }
    }
    // The file itself stays in place. This call sets ec afresh, so errors from the moves above are
    // dropped and only a failed copy is logged.
    std::filesystem::copy_file(path, copy(1), std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        Log::Warning("no copy of the damaged file " + path.string() + " could be kept: " + ec.message());
    }
}

}  // namespace engine::io
