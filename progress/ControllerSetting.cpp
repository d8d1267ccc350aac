/*
 * Changes the player's settings in the settings record, passes the new value to the sound and
 * localisation hooks where there are some, then fires the matching event. With no settings record
 * a change ends early and fires nothing. Loading a cloud save goes the longer way: restore the
 * save, rebuild the runtime records, run Init.
 */
#include "progress/ControllerSetting.h"

#include "data/DataLoad.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "progress/ControllerInit.h"
#include "progress/ProgressHooks.h"
#include "progress/ProgressRecords.h"
#include "save/Save.h"

namespace Controller {

namespace {

bool IsLanguage(LANGUAGE_TYPE type) {
    const int value = static_cast<int>(type);
    return value >= static_cast<int>(LANGUAGE_TYPE::EN) && value < static_cast<int>(LANGUAGE_TYPE::MAX);
}

}  // namespace

void Setting::ChangeLanguage(LANGUAGE_TYPE type) {
    if (!IsLanguage(type)) {
        engine::Log::Warning(engine::Format("progress: language {0} is not a language, ignored", type));
        return;
    }
    SaveSetting* save = progress::SettingSave();
    if (!save) {
        return;
    }
    save->language = type;
    const ProgressHooks& hooks = ProgressHooks::Get();
    if (hooks.setLanguageData) {
        hooks.setLanguageData(type);
    }
    if (hooks.setChangeFont) {
        // The flag goes up before the event and down after it, so listeners called by Fire see it
        // raised, with the language data already switched.
        hooks.setChangeFont(true);
    }
    m_eventChangeLanguage.Fire();
    if (hooks.setChangeFont) {
        hooks.setChangeFont(false);
    }
}

void Setting::ChangeLanguage() {
    if (const SaveSetting* save = progress::SettingSave()) {
        ChangeLanguage(NextLanguage(save->language));
    }
}

LANGUAGE_TYPE Setting::NextLanguage(LANGUAGE_TYPE type) {
    if (!IsLanguage(type)) {
        return LANGUAGE_TYPE::EN;
    }
    // The last language is MAX - 1, so adding 1 gives MAX and a remainder of 0; the wrap relies on
    // EN being 0.
    return static_cast<LANGUAGE_TYPE>((static_cast<int>(type) + 1) % static_cast<int>(LANGUAGE_TYPE::MAX));
}

void Setting::ChangeSound() {
    SaveSetting* save = progress::SettingSave();
    if (!save) {
        return;
    }
    save->EnableSound = !save->EnableSound;
    const ProgressHooks& hooks = ProgressHooks::Get();
    // The setting says enabled while the hooks expect muted, hence the negation: EnableSound true
    // sends false.
    if (hooks.setMuteBGM) {
        hooks.setMuteBGM(!save->EnableSound);
    }
    if (hooks.setMuteSFX) {
        hooks.setMuteSFX(!save->EnableSound);
    }
    m_eventChangeSound.Fire();
}

void Setting::ChangeVibration() {
    if (SaveSetting* save = progress::SettingSave()) {
        save->EnableVibration = !save->EnableVibration;
        m_eventChangeVibration.Fire();
    }
}

void Setting::ChangePush() {
    if (SaveSetting* save = progress::SettingSave()) {
        save->EnablePush = !save->EnablePush;
        m_eventChangePush.Fire();
    }
}

std::vector<std::uint8_t> Setting::SaveCloudData() {
    return Save::GetCloudSaveData();
}

bool Setting::LoadCloudData(std::span<const std::uint8_t> bytes) {
    if (!Save::LoadCloud(bytes)) {
        engine::Log::Warning("progress: cloud save payload not restored");
        return false;
    }
    // Init works on the runtime records, so they have to be rebuilt from the restored save first.
    Data::LoadData();
    Init();
    return true;
}

}  // namespace Controller
