#pragma once

#include "engine/io/FolderLock.h"

#include <string_view>

namespace plinkora {

// Makes the player's folder (DataDir) ready for a run that may write it: the folder exists, its
// "data" folder is a folder, no other copy of the game holds it (the lock stays held while `lock`
// lives), the settings store is open and every file of the save can be read. On any failure one
// line "`program`: ..." goes to stderr and the exit code (2) is returned; 0 when ready.
int OpenPlayerFolder(std::string_view program, engine::FolderLock& lock);

}  // namespace plinkora
