#pragma once

#include "engine/core/Event.h"

#include <string>

namespace Controller {

// The player's own row on the placeholder ranking.
struct Rank {
    static inline engine::Event m_eventChangeMyContry;

    // Stores the player's country code (also the name of its flag sprite).
    static void ChangeMyContry(const std::string& code);
};

}  // namespace Controller
