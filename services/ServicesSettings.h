#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Deployment settings of the platform services, supplied with the build as the resource
// "Settings/services": ad unit ids, game-services ids, store and policy links, and how the desktop
// stand-ins behave. None of them is a secret; they are public identifiers.

// One identifier per platform: `aos_ID` on Android, `ios_ID` everywhere else (the desktop too).
struct AdsIds {
    std::string aos_ID;
    std::string ios_ID;

    // The id of the running platform.
    const std::string& GetID() const;

    template <class V>
    void Visit(V& v) {
        v("aos_ID", aos_ID);
        v("ios_ID", ios_ID);
    }
};

// The local simulated ad network of the desktop build.
struct SimulatedAdsSetting {
    float fillRate = 0.9f;          // share of load requests that return an ad, 0..1
    float initDelaySeconds = 0.2f;  // real seconds until the network reports it is ready
    float loadDelaySeconds = 1.5f;  // real seconds a load request takes
    float countdownSeconds = 5.0f;  // real seconds the placeholder must stay open to earn the reward
    std::uint64_t seed = 1;         // its own random source, so ads never shift the game's draws

    template <class V>
    void Visit(V& v) {
        v("fillRate", fillRate);
        v("initDelaySeconds", initDelaySeconds);
        v("loadDelaySeconds", loadDelaySeconds);
        v("countdownSeconds", countdownSeconds);
        v("seed", seed);
    }
};

struct AdsSetting {
    bool IsEnableLog = false;  // write load results and errors to the log
    bool IsTestAds = false;    // ask for the network's test unit instead of ours
    std::vector<AdsIds> bannerID;
    std::vector<AdsIds> interstitialID;
    std::vector<AdsIds> rewardID;  // index = REWARD_AD_TYPE
    AdsIds testRewardID;
    SimulatedAdsSetting simulated;

    template <class V>
    void Visit(V& v) {
        v("IsEnableLog", IsEnableLog);
        v("IsTestAds", IsTestAds);
        v("bannerID", bannerID);
        v("interstitialID", interstitialID);
        v("rewardID", rewardID);
        v("testRewardID", testRewardID);
        v("simulated", simulated);
    }
};

struct GameServicesSetting {
    AdsIds leaderboardID;
    // Achievement ids by the index of their "achievement_gameservice" row; a row without an entry
    // here keeps the ids of its table row.
    std::map<std::string, AdsIds> achievementID;
    // Desktop stand-in: make every sign-in fail (to try the signed-out paths).
    bool desktopSignInFails = false;
    std::string desktopPlayerName = "Player";

    // The configured achievement id of a row, or `tableId` when none is configured.
    std::string AchievementID(int rowIndex, std::string_view tableId) const;

    template <class V>
    void Visit(V& v) {
        v("leaderboardID", leaderboardID);
        v("achievementID", achievementID);
        v("desktopSignInFails", desktopSignInFails);
        v("desktopPlayerName", desktopPlayerName);
    }
};

struct LinksSetting {
    std::string storeUrl;          // the game's page in the app store (also what the share button sends)
    std::string privacyPolicyUrl;  // the privacy notice
    std::string termsUrl;          // the terms of use

    template <class V>
    void Visit(V& v) {
        v("storeUrl", storeUrl);
        v("privacyPolicyUrl", privacyPolicyUrl);
        v("termsUrl", termsUrl);
    }
};

struct AnalyticsSetting {
    bool isTestLog = false;  // event-log backend: also write every event name to the diagnostic log

    template <class V>
    void Visit(V& v) {
        v("isTestLog", isTestLog);
    }
};

struct ServicesSettings {
    AdsSetting ads;
    GameServicesSetting gameServices;
    LinksSetting links;
    AnalyticsSetting analytics;

    template <class V>
    void Visit(V& v) {
        v("ads", ads);
        v("gameServices", gameServices);
        v("links", links);
        v("analytics", analytics);
    }

    // The settings in use; loaded from "Settings/services" on first use.
    static const ServicesSettings& Get();
    // Reads a settings resource. A missing or damaged one logs one line and leaves the defaults
    // (no ad units, no links); out-of-range numbers are clamped with a log line. False on failure.
    static bool Load(std::string_view resourcePath = "Settings/services");
    // Replaces the settings in use (tests, tools).
    static void Set(ServicesSettings settings);
    // Clamps numbers into their ranges; true when something had to change.
    bool Sanitise();
};
