/*
 * Builds the text lines for endless and daily runs, for the HUD during play and for the result
 * afterwards. Both uses share ModeName, so the mode reads the same in each. The HUD line takes its
 * mode and date from EndlessRun, while the result takes them from the last result stored by
 * Controller::Endless.
 */
#include "ui/ingame/EndlessTexts.h"

#include "ingame/EndlessRun.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "progress/ControllerEndless.h"
#include "ui/TranslateKeys.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/IngamePopupFrame.h"

namespace {

namespace K = TranslateKeys;

std::string ModeName(RUN_MODE mode, const std::optional<RunDate>& date) {
    if (mode == RUN_MODE::DAILY) {
        const std::string name = IngameLayout::Translate(K::kDaily);
        return date ? name + " " + date->ToText() : name;
    }
    return IngameLayout::Translate(K::kEndless);
}

}  // namespace

std::string EndlessTexts::HudLine(int turn) {
    return ModeName(EndlessRun::Mode(), EndlessRun::Date()) + " - " +
           engine::Format(IngameLayout::Translate(K::kRunTurn), turn);
}

bool EndlessTexts::ApplyResult(engine::ui::Text* title, engine::ui::Text* headline,
                               engine::ui::Text* comment) {
    if (!EndlessRun::IsActive()) {
        // The labels are left untouched here, so the caller can fill them itself.
        return false;
    }
    const auto& run = Controller::Endless::LastResult();
    IngameText::SetRaw(title, ModeName(run.mode, run.date));
    IngameText::SetRaw(headline, engine::Format(IngameLayout::Translate(K::kRunTurn), run.score));
    // The best is shown in both cases; a run that did not count only gets the practice text and "
    // - " in front of it.
    IngameText::SetRaw(comment, run.counted
                                    ? engine::Format(IngameLayout::Translate(K::kRunBest), run.best)
                                    : IngameLayout::Translate(K::kRunPractice) + " - " +
                                          engine::Format(IngameLayout::Translate(K::kRunBest), run.best));
    return true;
}
