#pragma once

#include <optional>
#include <string_view>

// Enumerations stored in the save records. Values are fixed: they are written as integers.

enum class LOCK_STATE : int {
    CLOSE = 0,
    OPEN = 1,
    COMPLETE = 2,
};

enum class BALL_STATE : int {
    CLOSE = 0,
    OPEN = 1,
    GET = 2,
};

enum class REWARD_STATE : int {
    WAIT = 0,
    ENABLE_REWARD = 1,
    COMPLETE = 2,
};

enum class LANGUAGE_TYPE : int {
    EN = 0,
    KO = 1,
    JA = 2,
    FR = 3,
    RU = 4,
    PT = 5,
    DE = 6,
    ES = 7,
    TH = 8,
    IT = 9,
    ID = 10,
    SC = 11,
    TC = 12,
    AR = 13,
    MS = 14,
    TR = 15,
    MAX = 16,
};

// The value's name ("KO"); nothing for values outside EN..TR.
std::optional<std::string_view> LanguageName(LANGUAGE_TYPE type);
// The language whose name is `name` (exact, upper case); MAX is not a language.
std::optional<LANGUAGE_TYPE> LanguageFromName(std::string_view name);
// The language of a device language code such as "ko": its upper-case form names the value; a code
// that names none ("zh", "", "C") gives EN.
LANGUAGE_TYPE LanguageFromDeviceCode(std::string_view code);
