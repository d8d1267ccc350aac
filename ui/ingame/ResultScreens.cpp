/*
 * Connects the screens around an attempt to the rest of the UI: their view templates get
 * registered, two round popup slots are bound to concrete classes, and the ready popup can be
 * opened on request.
 */
#include "ui/ingame/ResultScreens.h"

#include "round/RoundPopups.h"
#include "ui/UIManager.h"
#include "ui/ingame/UIGem.h"
#include "ui/ingame/UIPopupGemEffect.h"
#include "ui/ingame/UIPopupGetGemEffectMulti.h"
#include "ui/ingame/UIPopupReady.h"
#include "ui/ingame/UIPopupResult.h"
#include "ui/ingame/UIPopupRewardEffect.h"
#include "ui/ingame/UIPopupStartEffect.h"

namespace ResultScreens {

void RegisterTemplates() {
    UIGem::RegisterTemplate();
    UIPopupResult::RegisterTemplate();
    UIPopupReady::RegisterTemplate();
    UIPopupStartEffect::RegisterTemplate();
    UIPopupRewardEffect::RegisterTemplate();
    UIPopupGemEffect::RegisterTemplate();
    UIPopupGetGemEffectMulti::RegisterTemplate();
}

void BindRoundPopups() {
    RoundPopups::BindClass<UIPopupResult>(ROUND_POPUP::UIPopupResult);
    RoundPopups::BindClass<UIPopupStartEffect>(ROUND_POPUP::UIPopupStartEffect);
}

bool OpenReady() {
    UIManager* ui = UIManager::Instance();
    // A missing UIManager short-circuits to false, the same answer as a popup that did not open.
    return ui && ui->OpenPopup<UIPopupReady>() != nullptr;
}

}  // namespace ResultScreens
