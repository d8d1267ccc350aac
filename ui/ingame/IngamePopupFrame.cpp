/*
 * Builds the nested nodes that in-game popups share and provides the helpers that fill their
 * labels and show notices. Build goes first and returns plain pointers to the root, panel and
 * title; the popup then adds its own content, and AddAnimation and AddCloseButton work on those
 * pointers. The nesting is root, then fit, then panel, so the safe area, the shrinking and the
 * open and close animation each act on a node of their own.
 */
#include "ui/ingame/IngamePopupFrame.h"

#include "art/ArtPaths.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopupAnimationClips.h"
#include "ui/SafeArea.h"
#include "ui/SceneLayout.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupNotice.h"
#include "ui/ingame/UIPopupFit.h"

using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;

IngamePopupFrame IngamePopupFrame::Build(engine::SceneTree& tree, Node* parent, const std::string& name,
                                         Vector2 panelSize, bool withRibbon, float extraHeight) {
    IngamePopupFrame frame;
    frame.root = tree.CreateNode(name, parent);
    eui::RectOf(frame.root)->Stretch();
    auto* safe = frame.root->AddBehaviour<SafeArea>();
    safe->Panel = eui::RectOf(frame.root);

    Node* fit = eui::CreateRectNode(frame.root, "Fit", {}, panelSize);
    auto* fitter = fit->AddBehaviour<UIPopupFit>();
    // The ribbon stands out above the panel.
    fitter->m_contentSize = {panelSize.x, panelSize.y + (withRibbon ? 60.0f : 0.0f) + extraHeight};

    eui::Image* panel = SceneLayout::Panel(fit, "Panel", {}, panelSize, ArtPaths::UI::kPopupPanel);
    // Slicing keeps the 48-unit borders of the picture unstretched, so the corners look the same
    // at every panel size.
    panel->SetSliced({48.0f, 48.0f, 48.0f, 48.0f});
    frame.panel = panel->node();
    frame.panel->AddBehaviour<eui::CanvasGroup>();
    if (withRibbon) {
        // Half the height is the panel's top edge measured from its centre. For a height of 600
        // that is 300: the ribbon is centred at 290 and, being 96 high, reaches 338, which is 38
        // above the panel.
        const float top = panelSize.y * 0.5f;
        SceneLayout::Panel(frame.panel, "Ribbon", {0.0f, top - 10.0f}, {500.0f, 96.0f}, ArtPaths::UI::kRibbon)
            ->raycastTarget = false;
        frame.title = SceneLayout::Label(frame.panel, "Title", {0.0f, top - 6.0f}, {380.0f, 64.0f}, "", 44.0f,
                                         engine::Color::White(), true);
        frame.title->wrap = false;
    }
    return frame;
}

void IngamePopupFrame::AddAnimation() const {
    // kPanelPath spells out the node names given in Build, so a change to "Fit" or "Panel" there
    // has to be made in the constant too.
    PopupAnimationClips::AddTo(*root->AddBehaviour<eui::Animator>(), kPanelPath);
}

eui::Button* IngamePopupFrame::AddCloseButton(const std::string& name) const {
    // Reads the size from the panel itself, so the button follows whatever size Build was given.
    // Its centre lies 8 units in from both edges, which lets the 88-unit circle overhang the
    // corner.
    const Vector2 size = eui::RectOf(panel)->size();
    eui::Image* back = SceneLayout::Panel(panel, name, {size.x * 0.5f - 8.0f, size.y * 0.5f - 8.0f},
                                          {88.0f, 88.0f}, ArtPaths::UI::kButtonRound);
    SceneLayout::Panel(back->node(), "Icon", {0.0f, 2.0f}, {48.0f, 48.0f}, ArtPaths::UI::kCloseX)
        ->raycastTarget = false;
    return back->node()->AddBehaviour<eui::Button>();
}

namespace IngameText {

void Set(eui::Text* label, std::string_view key) {
    // Null is accepted, so the title of a frame built without a ribbon can be passed without a
    // check.
    if (label) {
        TranslateManager::Instance().SetText(*label, key);
    }
}

void SetRaw(eui::Text* label, const std::string& text) {
    if (label) {
        label->SetText(text);
        TranslateManager::Instance().ChangeFont(*label);
    }
}

void ShowNotice(std::string_view titleKey, std::string_view messageKey) {
    UIManager* ui = UIManager::Instance();
    // Null both when there is no UI manager and when the popup did not open; either way the
    // message key goes to the log instead of the screen.
    UIPopupNotice* notice = ui ? ui->OpenPopup<UIPopupNotice>() : nullptr;
    if (!notice) {
        engine::Log::Warning("notice could not be shown: " + std::string(messageKey));
        return;
    }
    const TranslateManager& translate = TranslateManager::Instance();
    notice->SetData(true, translate.GetTranslateText(titleKey), translate.GetTranslateText(messageKey));
}

void ShowNotReady(std::string_view titleKey) {
    ShowNotice(titleKey, TranslateKeys::kNotReady);
}

}  // namespace IngameText
