/*
 * Answers language, country and network queries from one shared state: an implementation created
 * on demand plus two override strings. A code query takes the override if it is set and asks the
 * implementation otherwise, then upper-cases the result. Network calls go straight to the
 * implementation.
 */
#include "services/NativeManager.h"

#include "engine/core/Log.h"
#include "services/DesktopNative.h"
#include "services/EditorNative.h"

#include <algorithm>
#include <cctype>

namespace {

struct State {
    std::unique_ptr<INative> native;
    std::string language;
    std::string country;
};

State& Get() {
    static State state;
    return state;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// ASCII only, whatever the locale. An empty string passes, so callers check the length themselves.
bool Letters(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool Digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

INative& NativeManager::native() {
    State& s = Get();
    // The choice is made once and kept until SetNative or Reset, which also end the life of any
    // reference returned here.
    if (!s.native) {
        if (engine::Log::IsDevelopment()) {
            s.native = std::make_unique<EditorNative>();
        } else {
            s.native = std::make_unique<DesktopNative>();
        }
    }
    return *s.native;
}

void NativeManager::SetNative(std::unique_ptr<INative> native) {
    Get().native = std::move(native);
}

void NativeManager::Reset() {
    Get() = State{};
}

std::string NativeManager::GetLanguageCode() {
    const State& s = Get();
    return Upper(s.language.empty() ? native().GetLanguageCode() : s.language);
}

std::string NativeManager::GetCountryCode() {
    const State& s = Get();
    return Upper(s.country.empty() ? native().GetCountryCode() : s.country);
}

bool NativeManager::GetIsEnableNetwork() {
    return native().GetIsEnableNetwork();
}

void NativeManager::Init() {
    native().Init();
}

NativeManager::Token NativeManager::AddEventChangeNetwork(std::function<void(bool)> action) {
    return native().AddEventChangeNetwork(std::move(action));
}

bool NativeManager::RemoveEventChangeNetwork(Token token) {
    return native().RemoveEventChangeNetwork(token);
}

bool NativeManager::SetLanguageOverride(std::string_view code) {
    // "en" is stored as "EN", while "e" and "en-US" fail on length. Empty skips the checks and is
    // stored, which clears the override.
    if (!code.empty() && (code.size() < 2 || code.size() > 3 || !Letters(code))) {
        return false;
    }
    Get().language = Upper(std::string(code));
    return true;
}

bool NativeManager::SetCountryOverride(std::string_view code) {
    // The length decides which characters are allowed: "kr" and "410" pass, "k1" and "12" do not.
    if (!code.empty() && !((code.size() == 2 && Letters(code)) || (code.size() == 3 && Digits(code)))) {
        return false;
    }
    Get().country = Upper(std::string(code));
    return true;
}
