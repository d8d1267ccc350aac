/*
 * Runs a chain of checks on the player's folder, where the first failure ends in Refuse with one
 * printed line and the code 2. The order carries meaning: the folder has to exist before it can be
 * locked, and the lock is held before the save files are read. The settings store opens last, once
 * nothing was found unreadable.
 */
#include "app/PlayerFolder.h"

#include "engine/io/DataDir.h"
#include "engine/io/FileIO.h"
#include "engine/io/SettingsStore.h"
#include "save/Save.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace plinkora {
namespace {
int Refuse(std::string_view program, const std::string& line) {
    // A string_view need not end in a zero byte, so its length goes along through %.*s.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), line.c_str());
    return 2;
}
}  // namespace

int OpenPlayerFolder(std::string_view program, engine::FolderLock& lock) {
    const std::filesystem::path& dir = engine::DataDir::Path();
    if (!engine::DataDir::Ensure()) {
        return Refuse(program,
                      "cannot use the data folder " + dir.string() + " (is it a file, or not writable?)");
    }
    std::error_code ec;
    const std::filesystem::path data = dir / "data";
    // A missing "data" entry passes. The error_code overloads report a failed lookup through ec
    // instead of throwing.
    if (std::filesystem::exists(data, ec) && !std::filesystem::is_directory(data, ec)) {
        return Refuse(program,
                      data.string() + " should be a folder but is a file; move it away and start again");
    }
    if (!lock.Acquire(dir)) {
        return Refuse(program, lock.error());
    }
    const std::filesystem::path settings = dir / "settings.json";
    auto unreadable = Save::CheckReadable();
    // Only the Unreadable status counts here. The settings file goes to the front because only the
    // first entry is printed below.
    if (auto read = engine::io::ReadFileChecked(settings, 0);
        read.status == engine::io::ReadResult::Status::Unreadable) {
        unreadable.insert(unreadable.begin(), read.error);
    }
    if (!unreadable.empty()) {
        // Starting would show a new game and the next save would replace what could not be read.
        return Refuse(program, "cannot read " + unreadable.front() +
                                   "; give the file back its read and write permissions (chmod u+rw) or "
                                   "move it away, then start again");
    }
    engine::SettingsStore::Instance().Open(settings);
    return 0;
}

}  // namespace plinkora
