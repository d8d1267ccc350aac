#pragma once

#include "ingame/AnalyticsSink.h"

#include "save/SaveEnums.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <functional>
#include <string>

// What the progression layer tells, or asks, the sound, localisation, platform and analytics
// layers. Every hook may be empty: an empty one is skipped (a query then answers as noted). Those
// layers install their hooks at start-up; tests set their own.
struct ProgressHooks {
    // Sound player: mute the effects / the music.
    std::function<void(bool isMute)> setMuteSFX;
    std::function<void(bool isMute)> setMuteBGM;

    // Localisation: switch the current language, and raise or lower the font-change flag that
    // views read while they refresh for a new language.
    std::function<void(LANGUAGE_TYPE language)> setLanguageData;
    std::function<void(bool isEnable)> setChangeFont;

    // Native bridge: the device's country code, any case ("kr", "KR"). Empty hook: unknown, so no
    // terms screen is required.
    std::function<std::string()> deviceCountry;

    // Game services: unlock an achievement; submit a score to a leaderboard.
    std::function<void(const std::string& id)> reportAchievement;
    std::function<void(std::int64_t score, const std::string& id)> reportLeaderboard;

    // Where the progression's events go (level complete, items got and used, gems spent); null:
    // none are reported.
    AnalyticsSink* analytics = nullptr;

    // The hooks in use.
    static ProgressHooks& Get();
    static void Set(ProgressHooks hooks);
    // All hooks empty.
    static void Reset();
};
