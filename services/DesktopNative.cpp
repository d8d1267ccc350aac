/*
 * Turns POSIX locale settings into a language and country pair. The constructor picks one value
 * from the environment, settles the neutral locales itself and hands the rest to ParseLocale,
 * which either accepts the whole name or returns nothing. The result is fixed from then on, since
 * nothing here changes m_locale later.
 */
#include "services/DesktopNative.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool AllLetters(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}
bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A missing mark gives npos, the largest value, so min finds the earliest mark present and substr
// keeps everything when there is none: "sr_RS@latin" leaves "sr_RS".
std::optional<DesktopNative::Locale> DesktopNative::ParseLocale(std::string_view text) {
    // The codeset and modifier say nothing about language or country.
    text = text.substr(0, std::min(text.find('.'), text.find('@')));
    const std::size_t sep = text.find('_');
    const std::string_view language = text.substr(0, sep);
    const std::string_view country =
        sep == std::string_view::npos ? std::string_view() : text.substr(sep + 1);
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) {
        return std::nullopt;
    }
    // Without an underscore no country is needed, so "ko" passes; "ko_" fails on its empty
    // country, while "es_419" passes by the three-digit form.
    if (sep != std::string_view::npos &&
        !((country.size() == 2 && AllLetters(country)) || (country.size() == 3 && AllDigits(country)))) {
        return std::nullopt;
    }
    Locale locale;
    locale.language.assign(language);
    locale.country.assign(country);
    return locale;
}

DesktopNative::DesktopNative(Environment environment) {
    if (!environment) {
        environment = [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        };
    }
    std::string chosen;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = environment(name);
        if (value && !value->empty()) {
            chosen = *value;
            break;
        }
    }
    // Tested before parsing, because "C" and "POSIX" fail ParseLocale's length check and would log
    // a warning.
    if (chosen.empty() || chosen == "C" || chosen == "POSIX" || chosen.rfind("C.", 0) == 0) {
        m_locale.language = "en";
        return;
    }
    if (auto parsed = ParseLocale(chosen)) {
        m_locale = *parsed;
        return;
    }
    engine::Log::Warning("locale \"" + chosen + "\" is not a locale name; using English");
    m_locale.language = "en";
}
