#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and atomic writes. A file the game writes on its own goes through
// WriteFileAtomic: a temporary file in the same folder, fdatasync, rename over the old file, fsync
// of the folder, so a crash or a full disk leaves either the old file or the new one, never a mix.
// Files written together (a save) use WriteBatch, RenameFile and one SyncFolder instead.
namespace io {

// A read that tells a file that is not there from one that is there but cannot be read: the
// first is a new start, the second must never be taken for one (and then overwritten).
struct ReadResult {
    enum class Status { Ok, Absent, Unreadable, TooLarge };
    Status status = Status::Absent;
    std::string bytes;
    std::string error;  // for Unreadable and TooLarge: the path and the reason, as one line
    bool ok() const { return status == Status::Ok; }
};

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// A file larger than `maxBytes` is not read at all (TooLarge).
ReadResult ReadFileChecked(const std::filesystem::path& path, std::size_t maxBytes = kNoSizeLimit);
// The bytes, or nothing when the file is absent, unreadable or too large.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// False (with `error` filled and one log line) when any step fails; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Renames `from` over `to` and syncs the folder; false (logged) when the rename fails.
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* error = nullptr);
// The rename alone: durable once SyncFolder of the folder returns. False (logged) when it fails.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error = nullptr);
// fsync of a folder: the renames and new files in it are durable after it. False (logged) when
// it fails.
bool SyncFolder(const std::filesystem::path& dir, std::string* error = nullptr);

// A fresh name for a temporary of `path` in its folder ("<file>.tmp.<pid>.<n>"); nothing reads
// such files, and a load removes the ones a crash left.
std::filesystem::path TemporaryPath(const std::filesystem::path& path);

// Keeps a copy of a file that could not be used as "<file>.damaged", the older copies moving to
// "<file>.damaged.2" and ".3" (the oldest beyond three goes). Copied on disk, so a huge file costs
// no memory.
void KeepDamagedCopy(const std::filesystem::path& path);

// Test hook: make the next writes stop at a point, as a crash there would (the temporary file is
// left behind when the stop comes after it was written).
enum class WriteFault { None, BeforeWrite, AfterTempWritten, BeforeRename };
void SetWriteFaultForTesting(WriteFault fault);

// Test hook called before every file operation; a non-zero return is the errno that operation
// fails with (ENOSPC, EIO, EACCES), as a full disk or a bad file would make it. Empty removes it.
enum class IoStep { Open, Write, Sync, Close, Rename, Read };
using IoFaultHook = std::function<int(IoStep step, const std::filesystem::path& path)>;
void SetIoFaultHookForTesting(IoFaultHook hook);
// For the file layer's own writers: the errno the hook gives this step (0 without a hook), and
// the stop point set.
int InjectedFault(IoStep step, const std::filesystem::path& path);
WriteFault CurrentWriteFault();

// Creates the folder and its parents; false when that fails.
bool EnsureDirectory(const std::filesystem::path& dir);

}  // namespace io
}  // namespace engine
