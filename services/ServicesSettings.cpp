/*
 * Keeps one process-wide copy of the services settings, loaded on the first Get or put in place by
 * Set. Both ways run Sanitise before storing, so readers see simulated ad numbers that are finite
 * and in range. A failed load still stores a default-constructed object, so Get has something to
 * return and does not try the file again.
 */
#include "services/ServicesSettings.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::optional<ServicesSettings>& Current() {
    static std::optional<ServicesSettings> settings;
    return settings;
}

bool ClampSeconds(float& value, float max) {
    const float before = value;
    // std::clamp would let NaN through, so non-finite values become 0 first. With a max of 60, 90
    // becomes 60 and -1 becomes 0.
    value = std::isfinite(value) ? std::clamp(value, 0.0f, max) : 0.0f;
    // Also true for a NaN input, since NaN compares unequal to everything.
    return value != before;
}

}  // namespace

const std::string& AdsIds::GetID() const {
#if defined(__ANDROID__)
    return aos_ID;
#else
    return ios_ID;
#endif
}

std::string GameServicesSetting::AchievementID(int rowIndex, std::string_view tableId) const {
    auto it = achievementID.find(std::to_string(rowIndex));
    // An entry whose ID for this platform is empty counts as absent, so the table's own ID is
    // used. Row 3 is looked up under the key "3".
    if (it != achievementID.end() && !it->second.GetID().empty()) {
        return it->second.GetID();
    }
    return std::string(tableId);
}

bool ServicesSettings::Sanitise() {
    SimulatedAdsSetting& sim = ads.simulated;
    bool changed = false;
    const float fill = sim.fillRate;
    sim.fillRate = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
    changed |= sim.fillRate != fill;
    changed |= ClampSeconds(sim.initDelaySeconds, 60.0f);
    changed |= ClampSeconds(sim.loadDelaySeconds, 60.0f);
    changed |= ClampSeconds(sim.countdownSeconds, 60.0f);
    return changed;
}

const ServicesSettings& ServicesSettings::Get() {
    if (!Current()) {
        Load();
    }
    return *Current();
}

bool ServicesSettings::Load(std::string_view resourcePath) {
    ServicesSettings settings;
    bool ok = false;
    if (auto text = engine::Resources::LoadText(resourcePath)) {
        if (auto parsed = engine::json::FromText<ServicesSettings>(*text)) {
            settings = std::move(*parsed);
            ok = true;
        } else {
            engine::Log::Error("services settings \"" + std::string(resourcePath) +
                               "\" are not a JSON object; ads, links and ids stay unset");
        }
    } else {
        engine::Log::Error("services settings \"" + std::string(resourcePath) +
                           "\" are missing; ads, links and ids stay unset");
    }
    if (settings.Sanitise()) {
        engine::Log::Warning("services settings: simulated ad numbers out of range were clamped");
    }
    // Replaces the previous settings even when loading failed, and references taken earlier from
    // Get then see the new values.
    Current() = std::move(settings);
    return ok;
}

void ServicesSettings::Set(ServicesSettings settings) {
    settings.Sanitise();
    Current() = std::move(settings);
}
