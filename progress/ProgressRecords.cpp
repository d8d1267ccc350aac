/*
 * Gives out plain pointers to the save slots owned by the runtime records and logs a warning when
 * a slot is null. Callers still have to test the result, and should fetch it again after the
 * records are rebuilt rather than keep it.
 */
#include "progress/ProgressRecords.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace progress {

SaveUserData* UserSave() {
    SaveUserData* save = Data::User::userData.saveData.get();
    if (!save) {
        LogMissing("user data");
    }
    return save;
}

SaveLocalUserData* LocalUserSave() {
    SaveLocalUserData* save = Data::User::userData.saveLocalData.get();
    if (!save) {
        LogMissing("local user data");
    }
    return save;
}

SaveSetting* SettingSave() {
    SaveSetting* save = Data::Setting::settingData.saveData.get();
    if (!save) {
        LogMissing("settings");
    }
    return save;
}

SaveDailyBonus* DailyBonusSave() {
    SaveDailyBonus* save = Data::DailyBonus::dailyBonusData.saveData.get();
    if (!save) {
        LogMissing("daily bonus");
    }
    return save;
}

SaveDailyFree* DailyFreeSave() {
    SaveDailyFree* save = Data::DailyFree::dailyFreeData.saveData.get();
    if (!save) {
        LogMissing("daily free");
    }
    return save;
}

// Only logs and returns, so the caller must leave its own work itself, as Rank::ChangeMyContry
// does.
void LogMissing(const char* what) {
    engine::Log::Warning(
        engine::Format("progress: no {0} record (runtime records not built), ignored", what));
}

}  // namespace progress
