#pragma once

#include "engine/core/Event.h"
#include "progress/Clock.h"

#include <string>
#include <string_view>

namespace Controller {

// The gem balance, the gems granted but not yet landed, the day change and the terms checks.
// Nothing here writes the save; the next save moment does.
struct User {
    // Settings-store entries the terms screens set to 1 once accepted.
    static constexpr const char* kTermKR = "TermKR";
    static constexpr const char* kTermEU = "TermEU";

    // Fired after every change of the balance.
    static inline engine::Event m_eventChangeGem;

    // Balance += gem; a negative value spends. Callers check the balance before spending.
    static void AddGem(int gem);
    // Pending += gem, no event: every reward goes through here before its fly-in lands.
    static void AddPrevGem(int gem);
    // Moves all pending gems into the balance.
    static void CheckPrevGem();
    // One more first-time level clear.
    static void ClearLevel();

    // Runs the day change when a whole day has passed since the stored midnight: the stored date
    // becomes today's local midnight, today's play time restarts and the daily features reset.
    // True when it ran.
    static bool CheckNewDate();
    // From now to the next local midnight (above 0, at most one day).
    static TimeSpan GetRemainNextDay();
    // GetRemainNextDay as "HH:MM:SS".
    static std::string GetStrRemainNextDay();

    // Whether the Korean / European terms screen must be shown.
    static bool IsCheckKRTerm();
    static bool IsCheckEUTerm();
    // The country rules alone, for a country code of any case.
    static bool IsKRCountry(std::string_view country);
    static bool IsEUCountry(std::string_view country);

    // A full-screen ad opened (true) or closed (false): sound goes quiet, then back to the setting.
    static void SystemPause(bool isPause);
};

}  // namespace Controller
