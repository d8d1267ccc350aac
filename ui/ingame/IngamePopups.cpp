/*
 * Registers the view templates of the in-game popups and connects some of them to the popup slots
 * of the round. The pause popup gets a template but no slot here, so a round request does not
 * reach it through these bindings.
 */
#include "ui/ingame/IngamePopups.h"

#include "round/RoundPopups.h"
#include "ui/ingame/UIPopupContinue.h"
#include "ui/ingame/UIPopupPause.h"
#include "ui/ingame/UIPopupTutorialFocusItem.h"
#include "ui/ingame/UIPopupTutorialItem.h"
#include "ui/ingame/UIPopupTutorialSplash.h"

namespace IngamePopups {

void RegisterTemplates() {
    UIPopupPause::RegisterTemplate();
    UIPopupContinue::RegisterTemplate();
    UIPopupTutorialItem::RegisterTemplate();
    UIPopupTutorialSplash::RegisterTemplate();
    UIPopupTutorialFocusItem::RegisterTemplate();
}

void BindRoundPopups() {
    RoundPopups::BindClass<UIPopupContinue>(ROUND_POPUP::UIPopupContinue);
    // The item and focus tutorials depend on the item, so their bindings pass the request's item
    // type to SetData; the continue and splash popups are bound without such a step.
    RoundPopups::BindClass<UIPopupTutorialItem>(
        ROUND_POPUP::UIPopupTutorialItem,
        [](UIPopupTutorialItem& view, const RoundPopupRequest& request) { view.SetData(request.itemType); });
    RoundPopups::BindClass<UIPopupTutorialSplash>(ROUND_POPUP::UIPopupTutorialSplash);
    RoundPopups::BindClass<UIPopupTutorialFocusItem>(
        ROUND_POPUP::UIPopupTutorialFocusItem,
        [](UIPopupTutorialFocusItem& view, const RoundPopupRequest& request) {
            view.SetData(request.itemType);
        });
}

}  // namespace IngamePopups
