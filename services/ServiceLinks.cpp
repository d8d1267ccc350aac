/*
 * Reads the link addresses from the services settings and passes them through one check before the
 * desktop shell opens them. The page openers all go through OpenUrl, whose result is false when
 * the check fails and otherwise the shell's own answer.
 */
#include "services/ServiceLinks.h"

#include "engine/core/Log.h"
#include "services/DesktopShell.h"
#include "services/ServicesSettings.h"

#include <algorithm>

const std::string& ServiceLinks::StoreUrl() {
    return ServicesSettings::Get().links.storeUrl;
}
const std::string& ServiceLinks::PrivacyPolicyUrl() {
    return ServicesSettings::Get().links.privacyPolicyUrl;
}
const std::string& ServiceLinks::TermsUrl() {
    return ServicesSettings::Get().links.termsUrl;
}

bool ServiceLinks::OpenStorePage() {
    return OpenUrl(StoreUrl());
}
bool ServiceLinks::OpenPrivacyPolicy() {
    return OpenUrl(PrivacyPolicyUrl());
}
bool ServiceLinks::OpenTerms() {
    return OpenUrl(TermsUrl());
}

bool ServiceLinks::IsWebUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || url.size() > 2048) {
        return false;
    }
    return std::all_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the comparison
        // below; as unsigned they pass.
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f;
    });
}

bool ServiceLinks::OpenUrl(std::string_view url) {
    if (!IsWebUrl(url)) {
        engine::Log::Warning(url.empty() ? std::string("no link is configured")
                                         : "refused to open a link that is not a web address");
        return false;
    }
    return DesktopShell::Get().OpenUrl(url);
}
