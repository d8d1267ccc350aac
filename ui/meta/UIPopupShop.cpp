/*
 * Runs the ball shop popup: it freezes game time while enabled and passes taps from the ball page
 * to the shop controller. A tap travels from the page's onSelect to SelectBall, and the redraw
 * comes back separately through the ball change event.
 */
#include "ui/meta/UIPopupShop.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "progress/ControllerShop.h"
#include "progress/ControllerUser.h"
#include "services/AnalyticsManager.h"
#include "ui/meta/UIShopTapItem.h"

using engine::Node;

void UIPopupShop::SetData(SHOP_TYPE) {
    Refresh();
}

void UIPopupShop::OnEnable() {
    // The scale has to be read before it is set to zero, or OnDisable would restore the zero.
    m_prevTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    // A new day's counters first, so the page never shows yesterday's state.
    Controller::User::CheckNewDate();
    engine::Ref<UIPopupShop> self(this);
    Listen(Controller::Shop::m_eventChangeBall, [self] {
        if (UIPopupShop* p = self.Get()) {
            p->Refresh();
        }
    });
    MetaPopup::OnEnable();
    AnalyticsManager::Instance().EnterShop();
}

void UIPopupShop::OnDisable() {
    engine::Time::SetTimeScale(m_prevTimeScale);
    MetaPopup::OnDisable();
}

// The first call loads the list and later ones only redraw the entries in place, so a change in
// the number of balls is not picked up here after that.
void UIPopupShop::Refresh() {
    UIShopTapItem* page = m_tapBall.Get();
    if (!page) {
        return;
    }
    if (!m_loaded) {
        m_loaded = true;
        page->Load();
    } else {
        page->RefreshAll();
    }
}

void UIPopupShop::SelectBall(int ballIndex) {
    // Taps that arrive before the popup has finished opening are dropped.
    if (!IsOpenComplete()) {
        return;
    }
    Controller::Shop::SelectBall(ballIndex);
}

void UIPopupShop::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupShop::Build);
}

Node* UIPopupShop::Build(engine::SceneTree& tree, Node* parent) {
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {680.0f, 1160.0f}, true);
    auto* view = f.AddView<UIPopupShop>();
    view->m_titleKey = "HudBallShop";
    view->m_backKey = BACK_KEY::CloseSilent;
    f.close->clickSound.clear();  // the shop closes without a sound
    engine::ui::ScrollList* list = MetaLayout::List(f.panel, "Balls", {0.0f, -40.0f}, {660.0f, 1000.0f});
    auto* page = list->node()->AddBehaviour<UIShopTapItem>();
    // Needed before the first Refresh: Load does nothing without a list, and m_loaded would
    // already be set, so no later Refresh would load it.
    page->m_scroll = list;
    engine::Ref<UIPopupShop> self(view);
    page->onSelect = [self](int ballIndex) {
        if (UIPopupShop* p = self.Get()) {
            p->SelectBall(ballIndex);
        }
    };
    view->m_tapBall = page;
    f.Finish();
    return f.root;
}
