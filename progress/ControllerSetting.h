#pragma once

#include "engine/core/Event.h"
#include "save/SaveEnums.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Controller {

// The player's settings, and the cloud-save payload.
struct Setting {
    // Every view with text re-reads its texts; the font-change flag is up meanwhile.
    static inline engine::Event m_eventChangeLanguage;
    static inline engine::Event m_eventChangeSound;
    static inline engine::Event m_eventChangeVibration;
    static inline engine::Event m_eventChangePush;

    // Stores the language and hands it to the localisation. A value outside EN..TR is ignored.
    static void ChangeLanguage(LANGUAGE_TYPE type);
    // The next language in order, TR wrapping to EN.
    static void ChangeLanguage();
    // The language after `type`; anything outside EN..TR gives EN.
    static LANGUAGE_TYPE NextLanguage(LANGUAGE_TYPE type);
    // Toggle sound (music and effects together), vibration, push.
    static void ChangeSound();
    static void ChangeVibration();
    static void ChangePush();

    // The cloud-save payload of the current state.
    static std::vector<std::uint8_t> SaveCloudData();
    // Restores a payload, rebuilds the runtime records and runs the start pass. False (nothing
    // changed) when the payload is not a save.
    static bool LoadCloudData(std::span<const std::uint8_t> bytes);
};

}  // namespace Controller
