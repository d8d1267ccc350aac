#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and atomic writes. Every file the game writes goes through WriteFileAtomic:
// a temporary file in the same folder, fsync, rename over the old file, fsync of the folder, so a
// crash or a full disk leaves either the old file or the new one, never a mix.
namespace io {

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// False (with `error` filled and one log line) when any step fails; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Test hook: make the next writes stop at a point, as a crash there would (the temporary file is
// left behind when the stop comes after it was written).
enum class WriteFault { None, BeforeWrite, AfterTempWritten, BeforeRename };
void SetWriteFaultForTesting(WriteFault fault);

// Creates the folder and its parents; false when that fails.
bool EnsureDirectory(const std::filesystem::path& dir);

}  // namespace io
}  // namespace engine
