/*
 * Shows a message with one OK button or a Yes and No pair, and reports the choice through
 * callbacks. SetData stores the callbacks and fills the texts, and a press goes through Choose,
 * which only records the choice and starts the close. The callback is picked from m_selectType
 * when the close animation completes, so that field carries the choice across the animation. A
 * close that no button started leaves it at CLOSE.
 */
#include "ui/UIPopupNotice.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopupAnimationClips.h"
#include "ui/SceneLayout.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"

using engine::Node;
using engine::SceneTree;
namespace eui = engine::ui;

namespace {

void SetLabel(eui::Text* label, const std::string& text, std::string_view fallbackKey) {
    // A null label is skipped. The font is changed even when the caller supplied the text, since
    // that text may also be in the current language.
    if (!label) {
        return;
    }
    const TranslateManager& translate = TranslateManager::Instance();
    label->SetText(text.empty() ? translate.GetTranslateText(fallbackKey) : text);
    translate.ChangeFont(*label);
}

void Show(const engine::Ref<eui::Button>& button, bool active) {
    if (eui::Button* b = button.Get()) {
        b->node()->SetActive(active);
    }
}

}  // namespace

void UIPopupNotice::OnEnable() {
    PopupBaseAnimation::OnEnable();
    // Clears the choice of the previous showing, so a close without a press cannot run an old Yes,
    // No or OK callback.
    m_selectType = SELECT_TYPE::CLOSE;
}

void UIPopupNotice::SetData(bool isOK, const std::string& title, const std::string& contents,
                            Action actionYes, Action actionNo, Action actionOK, Action actionClose,
                            const std::string& strYes, const std::string& strNo, const std::string& strOK) {
    m_selectType = SELECT_TYPE::CLOSE;
    m_actionYes = std::move(actionYes);
    m_actionNo = std::move(actionNo);
    m_actionOK = std::move(actionOK);
    m_actionClose = std::move(actionClose);
    // With isOK true only OK is visible, otherwise only Yes and No. Callbacks passed for the
    // hidden buttons are still stored, but no press on a visible button selects them.
    Show(m_btnOK, isOK);
    Show(m_btnYes, !isOK);
    Show(m_btnNo, !isOK);

    const TranslateManager& translate = TranslateManager::Instance();
    if (eui::Text* t = m_textTitle.Get()) {
        t->SetText(title);
        translate.ChangeFont(*t);
    }
    if (eui::Text* t = m_textContents.Get()) {
        t->SetText(contents);
        translate.ChangeFont(*t);
    }
    SetLabel(m_textYes.Get(), strYes, TranslateKeys::kYes);
    SetLabel(m_textNo.Get(), strNo, TranslateKeys::kNo);
    SetLabel(m_textOK.Get(), strOK, TranslateKeys::kOK);
}

void UIPopupNotice::AddButtonEvent() {
    // Clearing first keeps a repeated call from wiring a button twice, which would run its handler
    // twice for one press.
    RemoveButtonEvent();
    engine::Ref<UIPopupNotice> self(this);
    auto wire = [&](const engine::Ref<eui::Button>& ref, SELECT_TYPE type) {
        // The handler keeps a Ref and looks the popup up at press time instead of holding a bare
        // pointer to it.
        m_wires.Add(ref, [self, type] {
            if (UIPopupNotice* p = self.Get()) {
                p->Choose(type);
            }
        });
    };
    wire(m_btnYes, SELECT_TYPE::YES);
    wire(m_btnNo, SELECT_TYPE::NO);
    wire(m_btnOK, SELECT_TYPE::OK);
}

void UIPopupNotice::RemoveButtonEvent() {
    m_wires.Clear();
}

void UIPopupNotice::Choose(SELECT_TYPE type) {
    // The button's own click sound has played; a second press during the close is ignored.
    if (!IsOpenComplete()) {
        return;
    }
    m_selectType = type;
    Close();
}

void UIPopupNotice::AndroidBackKey() {
    // Same guard as in Choose: the back key does nothing until the popup is fully open, and cannot
    // replace a choice whose close is already running.
    if (IsOpenComplete()) {
        m_selectType = SELECT_TYPE::CLOSE;
        Close();
    }
}

void UIPopupNotice::OnCompleteCloseAniamtion() {
    // A copy, because the callback may call SetData on this same popup and so overwrite the member
    // that is being run.
    Action action;
    switch (m_selectType) {
        case SELECT_TYPE::YES:
            action = m_actionYes;
            break;
        case SELECT_TYPE::NO:
            action = m_actionNo;
            break;
        case SELECT_TYPE::OK:
            action = m_actionOK;
            break;
        case SELECT_TYPE::CLOSE:
            action = m_actionClose;
            break;
    }
    // The base class finishes the close before the callback runs, so a popup opened by the
    // callback does not meet this one half closed.
    PopupBaseAnimation::OnCompleteCloseAniamtion();
    if (action) {
        action();  // may open this popup again with new data
    }
}

void UIPopupNotice::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupNotice", &UIPopupNotice::Build);
}

Node* UIPopupNotice::Build(SceneTree& tree, Node* parent) {
    Node* root = tree.CreateNode("UIPopupNotice", parent);
    eui::RectOf(root)->Stretch();
    eui::Image* panel = SceneLayout::Panel(root, "Panel", {}, {640.0f, 560.0f}, ArtPaths::UI::kPopupPanel);
    Node* p = panel->node();
    p->AddBehaviour<eui::CanvasGroup>();
    SceneLayout::Panel(p, "Ribbon", {0.0f, 250.0f}, {520.0f, 110.0f}, ArtPaths::UI::kRibbon)->raycastTarget =
        false;
    eui::Text* title = SceneLayout::Label(p, "Title", {0.0f, 255.0f}, {480.0f, 80.0f}, "", 40.0f,
                                          engine::Color::White(), true);
    eui::Text* contents = SceneLayout::Label(p, "Contents", {0.0f, 40.0f}, {540.0f, 260.0f}, "", 30.0f);
    eui::Text* yes = nullptr;
    eui::Text* no = nullptr;
    eui::Text* ok = nullptr;
    // Yes and No have centres 270 apart and are 240 wide, which leaves a gap of 30. OK sits in the
    // middle of the same row and overlaps both, which works because SetData never shows it
    // together with them.
    eui::Button* btnYes = SceneLayout::ButtonWithLabel(p, "Yes", {-135.0f, -185.0f}, {240.0f, 100.0f},
                                                       ArtPaths::UI::kButtonPrimary, "", &yes);
    eui::Button* btnNo = SceneLayout::ButtonWithLabel(p, "No", {135.0f, -185.0f}, {240.0f, 100.0f},
                                                      ArtPaths::UI::kButtonSecondary, "", &no);
    no->color = engine::Color::White();
    eui::Button* btnOK = SceneLayout::ButtonWithLabel(p, "OK", {0.0f, -185.0f}, {300.0f, 100.0f},
                                                      ArtPaths::UI::kButtonPrimary, "", &ok);
    // "Panel" is the name of the node made above, as a path from the root that holds the animator.
    // Rename both together, or the clips lose their target.
    PopupAnimationClips::AddTo(*root->AddBehaviour<eui::Animator>(), "Panel");

    auto* view = root->AddBehaviour<UIPopupNotice>();
    view->m_textTitle = title;
    view->m_textContents = contents;
    view->m_btnYes = btnYes;
    view->m_btnNo = btnNo;
    view->m_btnOK = btnOK;
    view->m_textYes = yes;
    view->m_textNo = no;
    view->m_textOK = ok;
    return root;
}
