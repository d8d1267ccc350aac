/*
 * Builds the shared tutorial view and runs it from opening to the focus step that follows.
 * BuildFrame creates named nodes and BindParts looks names up to fill the member references, so
 * the two must change together. OnEnable resets the state, hooks the language event and has the
 * derived class set its texts; OnClickOK records the confirmation and closes, and the close
 * completion then calls OpenFocus.
 */
#include "ui/ingame/UIPopupTutorialBase.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TextFit.h"
#include "ui/ingame/IngamePopupFrame.h"

using engine::Color;
using engine::Node;
namespace eui = engine::ui;

namespace {

constexpr engine::Vector2 kTutorialPanelSize{620.0f, 720.0f};

}  // namespace

Node* UIPopupTutorialBase::BuildFrame(engine::SceneTree& tree, Node* parent, const std::string& name) {
    IngamePopupFrame frame = IngamePopupFrame::Build(tree, parent, name, kTutorialPanelSize, true);
    Node* p = frame.panel;
    // A soft glow behind the picture.
    SceneLayout::Panel(p, "Glow", {0.0f, 150.0f}, {250.0f, 250.0f}, ArtPaths::Popup::kFocusRing,
                       Color::FromHex(0xFFFFFF, 0.6f))
        ->raycastTarget = false;
    SceneLayout::Panel(p, "Icon", {0.0f, 150.0f}, {150.0f, 150.0f}, nullptr)->raycastTarget = false;
    eui::Text* explain = SceneLayout::Label(p, "Explain", {0.0f, -60.0f}, {540.0f, 180.0f}, "", 30.0f,
                                            Color::FromHex(0xD8DBF5));
    explain->lineSpacing = 1.1f;
    eui::Text* ok = nullptr;
    SceneLayout::ButtonWithLabel(p, "ok", {0.0f, -255.0f}, {320.0f, 112.0f}, ArtPaths::UI::kButtonPrimary, "",
                                 &ok);
    ok->wrap = false;
    // The label box is 40 narrower and 32 lower than the 320 by 112 button, which leaves a margin
    // around the text.
    eui::RectOf(ok->node())->SetSize({280.0f, 80.0f});
    frame.AddAnimation();
    return frame.root;
}

// Paths are relative to the panel. A part that isn't found leaves its member as it was, and the
// methods here that use the texts or the button check for null.
void UIPopupTutorialBase::BindParts(Node& root) {
    Node* panel = root.Find(IngamePopupFrame::kPanelPath);
    if (!panel) {
        return;
    }
    auto part = [panel](const char* path) { return panel->Find(path); };
    if (Node* n = part("Icon")) {
        m_imgIcon = n->GetBehaviour<eui::Image>();
    }
    if (Node* n = part("Title")) {
        m_textTitle = n->GetBehaviour<eui::Text>();
    }
    if (Node* n = part("Explain")) {
        m_textExplain = n->GetBehaviour<eui::Text>();
    }
    if (Node* n = part("ok")) {
        m_btnOK = n->GetBehaviour<eui::Button>();
    }
    if (Node* n = part("ok/Label")) {
        m_textOK = n->GetBehaviour<eui::Text>();
    }
}

void UIPopupTutorialBase::OnEnable() {
    PopupBaseAnimation::OnEnable();
    // A flag left true from an earlier confirmation would make OnClickOK ignore every press when
    // the popup is shown again.
    m_isOK = false;
    SoundManager::Cues().Play("popup_open");
    engine::Ref<UIPopupTutorialBase> self(this);
    m_languageToken = Controller::Setting::m_eventChangeLanguage.Add([self] {
        if (UIPopupTutorialBase* p = self.Get()) {
            p->SetTranslate();
        }
    });
    SetTranslate();
}

void UIPopupTutorialBase::OnDisable() {
    Controller::Setting::m_eventChangeLanguage.Remove(m_languageToken);
    m_languageToken = 0;
    RemoveButtonEvent();
    PopupBaseAnimation::OnDisable();
}

void UIPopupTutorialBase::FitTexts() {
    if (eui::Text* t = m_textTitle.Get()) {
        TextFit::Fit(*t, 44.0f, 26.0f);
    }
    if (eui::Text* t = m_textExplain.Get()) {
        TextFit::Fit(*t, 30.0f, 18.0f);
    }
    if (eui::Text* t = m_textOK.Get()) {
        TextFit::Fit(*t, 40.0f, 24.0f);
    }
}

void UIPopupTutorialBase::OnClickOK() {
    // A press counts only once the popup is fully open, and only the first one counts, so Close
    // isn't called again from here while the closing animation runs.
    if (!IsOpenComplete() || m_isOK) {
        return;
    }
    m_isOK = true;
    Close();
}

void UIPopupTutorialBase::AndroidBackKey() {
    OnClickOK();
}

void UIPopupTutorialBase::AddButtonEvent() {
    // Clearing the old handler first leaves one handler on the button however often this is
    // called.
    RemoveButtonEvent();
    if (eui::Button* b = m_btnOK.Get()) {
        engine::Ref<UIPopupTutorialBase> self(this);
        m_clickToken = b->onClick.Add([self] {
            if (UIPopupTutorialBase* p = self.Get()) {
                p->OnClickOK();
            }
        });
    }
}

void UIPopupTutorialBase::RemoveButtonEvent() {
    if (eui::Button* b = m_btnOK.Get(); b && m_clickToken) {
        b->onClick.Remove(m_clickToken);
    }
    m_clickToken = 0;
}

void UIPopupTutorialBase::OnCompleteCloseAniamtion() {
    // Read before the base call, so the decision rests on the state at the moment of closing.
    // Closing by a route other than OnClickOK leaves it false, and no focus opens.
    const bool isOK = m_isOK;
    PopupBaseAnimation::OnCompleteCloseAniamtion();
    if (isOK) {
        OpenFocus();  // after this popup left the stack, so the focus is the one on top
    }
}
