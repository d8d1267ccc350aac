/*
 * Converts between LANGUAGE_TYPE values and upper-case codes through one table, and picks a
 * language from a device locale.
 */
#include "save/SaveEnums.h"

#include <array>
#include <cctype>
#include <string>

namespace {
// The position is the enum's numeric value, so reordering entries would change what stored
// languages mean.
constexpr std::array<std::string_view, 16> kLanguageNames = {"EN", "KO", "JA", "FR", "RU", "PT", "DE", "ES",
                                                             "TH", "IT", "ID", "SC", "TC", "AR", "MS", "TR"};
}  // namespace

std::optional<std::string_view> LanguageName(LANGUAGE_TYPE type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(kLanguageNames.size())) {
        return std::nullopt;
    }
    return kLanguageNames[static_cast<std::size_t>(i)];
}

// The match is exact and case-sensitive, which is why device codes are upper-cased first.
std::optional<LANGUAGE_TYPE> LanguageFromName(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (kLanguageNames[i] == name) {
            return static_cast<LANGUAGE_TYPE>(i);
        }
    }
    return std::nullopt;
}

// "pt-BR" is cut to "pt", becomes "PT" and gives value 5; an empty or unlisted code gives EN.
LANGUAGE_TYPE LanguageFromDeviceCode(std::string_view code) {
    // A locale name ("ko_KR.UTF-8", "pt-BR") carries the language before its region and codeset.
    const std::size_t end = code.find_first_of("_-.@");
    if (end != std::string_view::npos) {
        code = code.substr(0, end);
    }
    std::string upper;
    for (char c : code) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return LanguageFromName(upper).value_or(LANGUAGE_TYPE::EN);
}
