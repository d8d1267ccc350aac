/*
 * Shows one background's icon with an apply and a later button, and carries a follow-up action
 * that runs when the popup goes away. Build lays out the parts, SetData then supplies the record
 * and the action, and both buttons end in Close. The action can leave m_onClose by two paths, the
 * end of the close animation or OnDisable; whichever comes first empties the member, so the other
 * finds nothing to run.
 */
#include "ui/meta/UIPopupGetNewBG.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/ControllerShop.h"
#include "ui/SceneLayout.h"
#include "ui/SpriteManager.h"
#include "ui/ingame/IngameLayout.h"

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

void UIPopupGetNewBG::SetData(std::shared_ptr<BackgroundData> bg, std::function<void()> onClose) {
    m_data = std::move(bg);
    m_onClose = std::move(onClose);
    // The action is stored even when the record is null; just the icon is skipped.
    if (eui::Image* icon = m_imgIcon.Get(); icon && m_data) {
        icon->SetSprite(SpriteManager::GetBGIconPath(m_data->index));
    }
}

void UIPopupGetNewBG::SetTranslate() {
    MetaPopup::SetTranslate();
    MetaLayout::SetText(m_textExplain.Get(), "Normal351", 32.0f, 20.0f);
    MetaLayout::SetText(m_textApply.Get(), "Normal345", 38.0f, 22.0f);
    MetaLayout::SetText(m_textLater.Get(), "Normal84", 32.0f, 20.0f);
}

void UIPopupGetNewBG::WireButtons() {
    engine::Ref<UIPopupGetNewBG> self(this);
    Wire(m_btnApply.Get(), [self] {
        if (UIPopupGetNewBG* p = self.Get()) {
            p->OnClickApply();
        }
    });
    Wire(m_btnLater.Get(), [self] {
        if (UIPopupGetNewBG* p = self.Get()) {
            p->Close();
        }
    });
}

void UIPopupGetNewBG::OnClickApply() {
    if (m_data) {
        // ChangeBG is called ahead of Close, so it has returned by the time the close action runs.
        Controller::Background::ChangeBG(*m_data);
    }
    Close();
}

void UIPopupGetNewBG::OnCompleteCloseAniamtion() {
    // Taken first: the action may open the next popup, which must wait until this one left the stack.
    std::function<void()> action = std::move(m_onClose);
    // A moved-from std::function is valid but unspecified, so it is emptied by hand. If the base
    // call below leads to OnDisable, RunCloseAction then finds nothing and the action waits for
    // the lines after it.
    m_onClose = nullptr;
    MetaPopup::OnCompleteCloseAniamtion();
    if (action) {
        action();
    }
}

void UIPopupGetNewBG::OnDisable() {
    // Closed at once by the manager (no animation): the flow still goes on, once.
    RunCloseAction();
    MetaPopup::OnDisable();
}

// Clears the member before the call, so an action that comes back into this popup cannot start a
// second run.
void UIPopupGetNewBG::RunCloseAction() {
    if (auto action = std::move(m_onClose)) {
        m_onClose = nullptr;
        action();
    }
}

void UIPopupGetNewBG::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupGetNewBG::Build);
}

Node* UIPopupGetNewBG::Build(engine::SceneTree& tree, Node* parent) {
    namespace L = IngameLayout;
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {640.0f, 1000.0f}, true);
    auto* view = f.AddView<UIPopupGetNewBG>();
    view->m_titleKey = "Normal344";
    view->m_backKey = BACK_KEY::CloseSilent;
    L::Picture(f.panel, "Glow", {0.0f, 150.0f}, {520.0f, 520.0f}, ArtPaths::UI::kRewardBurst);
    L::Picture(f.panel, "Frame", {0.0f, 150.0f}, {300.0f, 440.0f}, ArtPaths::Meta::kThumbFrameSelected);
    view->m_imgIcon = L::Picture(f.panel, "Icon", {0.0f, 150.0f}, {260.0f, 410.0f}, "");
    view->m_imgIcon->preserveAspect = true;
    view->m_textExplain =
        L::Label(f.panel, "Explain", {0.0f, -145.0f}, {560.0f, 90.0f}, 32.0f, Color::White(), false);
    view->m_textExplain->wrap = true;
    // ButtonWithLabel hands the label back through its last argument; it is needed for the colour
    // here and for SetTranslate, which sets the text.
    eui::Text* apply = nullptr;
    view->m_btnApply = SceneLayout::ButtonWithLabel(f.panel, "apply", {0.0f, -270.0f}, {420.0f, 110.0f},
                                                    ArtPaths::UI::kButtonPrimary, "", &apply);
    apply->color = L::kTextDark;
    view->m_textApply = apply;
    eui::Text* later = nullptr;
    view->m_btnLater = SceneLayout::ButtonWithLabel(f.panel, "later", {0.0f, -395.0f}, {320.0f, 90.0f},
                                                    ArtPaths::UI::kButtonSecondary, "", &later);
    later->color = IngameLayout::kTextSoft;
    view->m_textLater = later;
    f.Finish();
    return f.root;
}
