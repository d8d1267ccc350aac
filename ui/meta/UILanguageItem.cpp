/*
 * Shows one entry of the language list and marks it when it is the current language. Build creates
 * the pad with its button, label and check mark, SetData ties the entry to a language, and Refresh
 * redraws it. Refresh compares the stored language with the current one on each call, so after a
 * language change calling it again is enough to move the mark.
 */
#include "ui/meta/UILanguageItem.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/TextFit.h"
#include "ui/TranslateManager.h"
#include "ui/ingame/IngameLayout.h"

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

void UILanguageItem::SetData(LANGUAGE_TYPE type) {
    language = type;
    if (eui::Button* b = m_button.Get()) {
        // A type without a name falls back to "EN", the name Build gives the node.
        b->node()->SetName(LanguageName(type).value_or("EN"));
    }
    Refresh();
}

void UILanguageItem::Refresh() {
    const TranslateManager& tr = TranslateManager::Instance();
    const bool current = tr.GetCurrentLanguage() == language;
    if (eui::Image* pad = m_imgPad.Get()) {
        pad->sprite = current ? ArtPaths::Meta::kLanguagePadSelected : ArtPaths::Meta::kLanguagePad;
    }
    if (eui::Image* check = m_imgCheck.Get()) {
        check->node()->SetActive(current);
    }
    if (eui::Text* t = m_textName.Get()) {
        t->SetText(tr.GetTranslateText("Normal69", language));
        // Text and font are both set before the fit, since each of them changes the width to be
        // fitted.
        tr.ChangeFont(*t, language);
        t->color = current ? IngameLayout::kTextDark : Color::White();
        TextFit::Fit(*t, 34.0f, 20.0f);
    }
}

UILanguageItem* UILanguageItem::Build(Node* parent) {
    eui::Image* pad = SceneLayout::Panel(parent, "EN", {}, {300.0f, 100.0f}, ArtPaths::Meta::kLanguagePad);
    pad->SetSliced({36.0f, 36.0f, 36.0f, 36.0f});
    Node* n = pad->node();
    auto* view = n->AddBehaviour<UILanguageItem>();
    view->m_imgPad = pad;
    view->m_button = n->AddBehaviour<eui::Button>();
    view->m_textName =
        IngameLayout::Label(n, "Name", {-6.0f, 4.0f}, {210.0f, 56.0f}, 34.0f, Color::White(), true);
    view->m_imgCheck =
        IngameLayout::Picture(n, "Check", {112.0f, 4.0f}, {44.0f, 44.0f}, ArtPaths::Meta::kClearedMarker);
    return view;
}
