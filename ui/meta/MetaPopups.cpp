#include "ui/meta/MetaPopups.h"

#include "round/RoundPopups.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngameLinks.h"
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
namespace {

template <class T>
bool Open() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->OpenPopup<T>() != nullptr;
}

}  // namespace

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

void InstallLinks() {
    IngameLinks& links = IngameLinks::Get();
    links.openHelp = &Open<UIPopupHelp>;
    links.openGemShop = &Open<UIPopupShop>;
    links.openBackground = &Open<UIPopupBG>;
    links.openLevelList = &Open<UIPopupLevelList>;
    links.openLanguage = &Open<UIPopupChangeLanguage>;
}

void BindRoundPopups() {
    RoundPopups::BindClass<UIPopupItemShop>(ROUND_POPUP::UIPopupItemShop);
    RoundPopups::BindClass<UIPopupGetNewBG>(ROUND_POPUP::UIPopupGetNewBG,
                                            [](UIPopupGetNewBG& view, const RoundPopupRequest& request) {
                                                view.SetData(request.background, request.onOK);
                                            });
}

}  // namespace MetaPopups
