/*
 * Moves gems from pending to spendable, runs the day change, decides whether a terms screen is due
 * and mutes sound around pauses. Rewards gather in prevGem until CheckPrevGem adds them to gem.
 * The day change stores the new date first and then resets the daily features. Where a save record
 * is missing, the gem methods and the day change do nothing beyond the log line.
 */
#include "progress/ControllerUser.h"

#include "engine/core/Format.h"
#include "engine/io/SettingsStore.h"
#include "progress/ControllerDaily.h"
#include "progress/ProgressHooks.h"
#include "progress/ProgressRecords.h"
#include "save/SaveCheck.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Controller {

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // toupper is undefined for negative char values, so the character passes through unsigned
        // char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string DeviceCountry() {
    const auto& hook = ProgressHooks::Get().deviceCountry;
    // An empty string matches no country code, so without a hook neither terms check asks for a
    // screen.
    return hook ? Upper(hook()) : std::string();
}

bool Accepted(const char* key) {
    // The default of 0 makes an entry that was not stored yet count as not accepted.
    return engine::SettingsStore::Instance().GetInt(key, 0) != 0;
}

}  // namespace

void User::AddGem(int gem) {
    if (SaveUserData* save = progress::UserSave()) {
        save->gem = Save::AddAmount(save->gem, gem, "gems");
        m_eventChangeGem.Fire();
    }
}

void User::AddPrevGem(int gem) {
    if (SaveUserData* save = progress::UserSave()) {
        save->prevGem = Save::AddAmount(save->prevGem, gem, "pending gems");
    }
}

void User::CheckPrevGem() {
    if (SaveUserData* save = progress::UserSave()) {
        save->gem = Save::AddAmount(save->gem, save->prevGem, "gems");
        // Cleared only after the amount was added, so the same pending gems cannot be added twice.
        save->prevGem = 0;
        m_eventChangeGem.Fire();
    }
}

void User::ClearLevel() {
    if (SaveUserData* save = progress::UserSave()) {
        save->clearLevel += 1;
    }
}

bool User::CheckNewDate() {
    SaveLocalUserData* local = progress::LocalUserSave();
    if (!local) {
        return false;
    }
    const DateTime now = Clock::Now();
    // A clock set back gives a negative span and waits until the stored day has passed again.
    if (now.ticks - local->lastLoginDate.ticks < DateTime::kTicksPerDay) {
        return false;
    }
    DateTime midnight = now.Date();
    midnight.kind = DateTimeKind::Local;
    local->lastLoginDate = midnight;
    Data::User::playTime = 0.0f;
    DailyFree::SetNewDate();
    PlayTime::SetNewDate();
    DailyBonus::SetNewDate();
    return true;
}

TimeSpan User::GetRemainNextDay() {
    const DateTime now = Clock::Now();
    return TimeSpan(now.Date().ticks + DateTime::kTicksPerDay - now.ticks);
}

std::string User::GetStrRemainNextDay() {
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(GetRemainNextDay()).count();
    // The span is at most one day; 24:00:00 would only show for the very tick of midnight.
    const std::int64_t clamped = std::clamp<std::int64_t>(seconds, 0, 86'399);
    // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as 01:02:05.
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", clamped / 3600, clamped / 60 % 60, clamped % 60);
}

bool User::IsKRCountry(std::string_view country) {
    return Upper(country) == "KR";
}

bool User::IsEUCountry(std::string_view country) {
    static constexpr std::array<std::string_view, 28> kCodes = {
        "GR", "NL", "DK", "DE", "LV", "RO", "LU", "LT", "MT", "BE", "BG", "SE", "ES", "SK",
        "SI", "IE", "EE", "GB", "AT", "IT", "CZ", "HR", "CY", "PT", "PL", "FR", "FI", "HU"};
    const std::string code = Upper(country);
    // Codes are compared whole after upper-casing: "de" matches DE, "DEU" matches nothing.
    return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

bool User::IsCheckKRTerm() {
    // Checked first, so the device is not asked for its country once the terms are accepted.
    if (Accepted(kTermKR)) {
        return false;
    }
    return IsKRCountry(DeviceCountry());
}

bool User::IsCheckEUTerm() {
    if (Accepted(kTermEU)) {
        return false;
    }
    return IsEUCountry(DeviceCountry());
}

void User::SystemPause(bool isPause) {
    bool mute = true;
    if (!isPause) {
        const SaveSetting* setting = progress::SettingSave();
        // On resume a player who turned sound off stays muted; without a settings record sound
        // comes back on.
        mute = setting ? !setting->EnableSound : false;
    }
    const ProgressHooks& hooks = ProgressHooks::Get();
    if (hooks.setMuteSFX) {
        hooks.setMuteSFX(mute);
    }
    if (hooks.setMuteBGM) {
        hooks.setMuteBGM(mute);
    }
}

}  // namespace Controller
