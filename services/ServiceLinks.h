#pragma once

#include <string>
#include <string_view>

// The game's web links (settings, not constants): the store page, the privacy notice and the terms.
// They open in the system browser.
class ServiceLinks {
public:
    static const std::string& StoreUrl();
    static const std::string& PrivacyPolicyUrl();
    static const std::string& TermsUrl();

    static bool OpenStorePage();
    static bool OpenPrivacyPolicy();
    static bool OpenTerms();

    // Opens a web address. Only plain http(s) addresses without spaces or control characters are
    // handed on, so a bad setting can never start something other than the browser.
    static bool OpenUrl(std::string_view url);
    static bool IsWebUrl(std::string_view url);
};
