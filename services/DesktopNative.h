#pragma once

#include "services/INative.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The desktop's locale: the first set of LC_ALL, LC_MESSAGES and LANG, as POSIX looks them up
// ("ko_KR.UTF-8" gives "ko" and "KR"). An unset, "C" or "POSIX" locale gives English and no
// country. There is no network bridge on the desktop.
class DesktopNative : public INative {
public:
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    struct Locale {
        std::string language;  // lower case as the OS writes it, e.g. "ko"; empty when unknown
        std::string country;   // e.g. "KR"; empty when the locale names none
    };

    // `environment` reads a variable; empty: the process environment.
    explicit DesktopNative(Environment environment = {});

    bool GetIsEnableNetwork() override { return false; }
    std::string GetLanguageCode() override { return m_locale.language; }
    std::string GetCountryCode() override { return m_locale.country; }
    void Init() override {}
    Token AddEventChangeNetwork(std::function<void(bool)>) override { return 0; }
    bool RemoveEventChangeNetwork(Token) override { return false; }

    // "language[_TERRITORY][.codeset][@modifier]"; nothing when the text is not a locale name.
    static std::optional<Locale> ParseLocale(std::string_view text);

private:
    Locale m_locale;
};
