/*
 * Connects the meta popups to the code that opens them: RegisterTemplates has each popup class
 * register its own template, and BindRoundPopups ties two of those classes to the ids the round
 * uses in its requests. A popup added here needs a line in the first function, and one in the
 * second if the round is to open it.
 */
#include "ui/meta/MetaPopups.h"

#include "round/RoundPopups.h"
#include "ui/UIManager.h"
#include "ui/meta/UIPopupBG.h"
#include "ui/meta/UIPopupChangeLanguage.h"
#include "ui/meta/UIPopupGetNewBG.h"
#include "ui/meta/UIPopupHelp.h"
#include "ui/meta/UIPopupItemShop.h"
#include "ui/meta/UIPopupLevelList.h"
#include "ui/meta/UIPopupPass.h"
#include "ui/meta/UIPopupReview.h"
#include "ui/meta/UIPopupShop.h"

namespace MetaPopups {
void RegisterTemplates() {
    UIPopupShop::RegisterTemplate();
    UIPopupItemShop::RegisterTemplate();
    UIPopupLevelList::RegisterTemplate();
    UIPopupPass::RegisterTemplate();
    UIPopupBG::RegisterTemplate();
    UIPopupGetNewBG::RegisterTemplate();
    UIPopupChangeLanguage::RegisterTemplate();
    UIPopupHelp::RegisterTemplate();
    UIPopupReview::RegisterTemplate();
}

void BindRoundPopups() {
    RoundPopups::BindClass<UIPopupItemShop>(ROUND_POPUP::UIPopupItemShop);
    // This popup needs data from the request, so the binding passes on the background and the OK
    // callback; the item shop above takes none.
    RoundPopups::BindClass<UIPopupGetNewBG>(ROUND_POPUP::UIPopupGetNewBG,
                                            [](UIPopupGetNewBG& view, const RoundPopupRequest& request) {
                                                view.SetData(request.background, request.onOK);
                                            });
}

}  // namespace MetaPopups
