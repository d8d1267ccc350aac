#pragma once

#include "data/DataLoad.h"

#include "save/SaveRecords.h"

// Shortcuts to the single save slots behind the runtime records. Each is null until the runtime
// records are built; the controllers then skip their work with a log line instead of crashing.
namespace progress {

SaveUserData* UserSave();
SaveLocalUserData* LocalUserSave();
SaveSetting* SettingSave();
SaveDailyBonus* DailyBonusSave();
SaveDailyFree* DailyFreeSave();

// One warning line naming the missing record.
void LogMissing(const char* what);

}  // namespace progress
