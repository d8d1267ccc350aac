#pragma once

#include <string>

namespace engine::ui {
class Text;
}  // namespace engine::ui

// The lines an endless or daily run shows in the HUD and on its result.
struct EndlessTexts {
    // "Endless - Turn 12", "Daily 2026-12-25 - Turn 12"; the turn is the one in play.
    static std::string HudLine(int turn);
    // The result of the run that ended: the mode (and the daily's date) as the title, the turns
    // survived as the headline, the best (or "Practice") under it. False when no run is in play.
    static bool ApplyResult(engine::ui::Text* title, engine::ui::Text* headline, engine::ui::Text* comment);
};
