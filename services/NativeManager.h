#pragma once

#include "services/INative.h"

#include <memory>
#include <string>
#include <string_view>

// The device's language and country codes (upper case) and network state. The implementation is
// chosen at first use: the Korean stand-in in a development run, the OS locale otherwise. The
// command line's --lang and --country win over both.
class NativeManager {
public:
    using Token = INative::Token;

    // "EN", "KO", ...
    static std::string GetLanguageCode();
    // "KR", "US", ...; empty when the locale names no country.
    static std::string GetCountryCode();
    static bool GetIsEnableNetwork();
    static void Init();
    static Token AddEventChangeNetwork(std::function<void(bool isEnable)> action);
    static bool RemoveEventChangeNetwork(Token token);

    // --lang: 2 or 3 letters. False (nothing changed) for anything else; empty clears.
    static bool SetLanguageOverride(std::string_view code);
    // --country: 2 letters or 3 digits. False (nothing changed) for anything else; empty clears.
    static bool SetCountryOverride(std::string_view code);

    static INative& native();
    // Replaces the implementation (tests); null chooses again at the next use.
    static void SetNative(std::unique_ptr<INative> native);
    // Drops the implementation and the overrides (tests).
    static void Reset();
};
