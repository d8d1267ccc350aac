/*
 * Drives a consent dialog with a terms page and a withdraw page, which ends by storing the
 * acceptance and changing to the title scene. OnEnable resets the page and wires the buttons, and
 * OnDisable unwires them. OnClickOK and OnClickNo both lead to Accept, the one place here that
 * writes the setting.
 */
#include "scenes/UITermEU.h"

#include "scenes/SceneTitle.h"

#include "engine/core/Node.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "progress/ControllerUser.h"
#include "services/ServiceLinks.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {
void Show(engine::Node* node, bool active) {
    if (node) {
        node->SetActive(active);
    }
}
}  // namespace

void UITermEU::OnEnable() {
    if (eui::Toggle* t = m_toggleAccept.Get()) {
        t->SetIsOn(false, false);
    }
    ShowTerms(true);
    engine::Ref<UITermEU> self(this);
    // An unset button is skipped. Each handler added is kept with its token, so OnDisable can
    // remove exactly that one.
    auto wire = [&](const engine::Ref<eui::Button>& ref, void (UITermEU::*handler)()) {
        if (eui::Button* b = ref.Get()) {
            m_wires.push_back({ref, b->onClick.Add([self, handler] {
                                   if (UITermEU* v = self.Get()) {
                                       (v->*handler)();
                                   }
                               })});
        }
    };
    wire(m_btnOK, &UITermEU::OnClickOK);
    wire(m_btnYes, &UITermEU::OnClickYes);
    wire(m_btnNo, &UITermEU::OnClickNo);
    wire(m_btnPolicy, &UITermEU::OnClickPolicy);
}

void UITermEU::OnDisable() {
    for (Wire& w : m_wires) {
        if (eui::Button* b = w.button.Get()) {
            b->onClick.Remove(w.token);
        }
    }
    // The next OnEnable wires again, so old tokens must not stay in the list.
    m_wires.clear();
}

void UITermEU::ShowTerms(bool isTerms) {
    Show(m_objTerms.Get(), isTerms);
    Show(m_objWelcome.Get(), isTerms);
    Show(m_objWithdraw.Get(), !isTerms);
}

void UITermEU::OnClickOK() {
    eui::Toggle* t = m_toggleAccept.Get();
    // A missing toggle counts as not accepted and leads to the withdraw page.
    if (t && t->isOn()) {
        Accept();
    } else {
        ShowTerms(false);
    }
}

void UITermEU::OnClickYes() {
    ShowTerms(true);
}

void UITermEU::OnClickNo() {
    Accept();
}

void UITermEU::OnClickPolicy() {
    ServiceLinks::OpenPrivacyPolicy();
}

void UITermEU::Accept() {
    auto& store = engine::SettingsStore::Instance();
    store.SetInt(Controller::User::kTermEU, 1);
    // Flushed before the scene change, so the acceptance does not depend on a later save.
    store.Flush();
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetScene<SceneTitle>(true);
    }
}
