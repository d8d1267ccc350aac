/*
 * Fills one help page from its record: SetData stores the record and picks the picture, then
 * leaves the two texts to SetTranslate. That split lets a language change redo the texts alone.
 * Build makes the page with an empty picture, so SetData has to follow before it shows anything.
 */
#include "ui/meta/UIHelpItem.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/SceneLayout.h"
#include "ui/SpriteManager.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/meta/MetaPopup.h"

namespace eui = engine::ui;
using engine::Color;
using engine::Node;

void UIHelpItem::SetData(std::shared_ptr<HelpData> page) {
    data = std::move(page);
    if (eui::Image* icon = m_imgIcon.Get(); icon && data) {
        icon->SetSprite(SpriteManager::GetHelpIconPath(data->index));
    }
    SetTranslate();
}

void UIHelpItem::SetTranslate() {
    // A language change may arrive before the page has a record, and there is then no key to look
    // up.
    if (!data) {
        return;
    }
    MetaLayout::SetText(m_textTitle.Get(), data->name, 34.0f, 22.0f);
    MetaLayout::SetText(m_textExplain.Get(), data->explain, 25.0f, 16.0f);
}

UIHelpItem* UIHelpItem::Build(Node* content) {
    namespace L = IngameLayout;
    // The panel is 16 shorter than kHeight, 284 of 300, which leaves a gap between pages placed
    // kHeight apart.
    eui::Image* back =
        SceneLayout::Panel(content, "Page", {}, {640.0f, kHeight - 16.0f}, ArtPaths::Meta::kRowPad);
    back->SetSliced({36.0f, 36.0f, 36.0f, 36.0f});
    // The backing is no touch target, so touches are left to what lies behind it.
    back->raycastTarget = false;
    Node* n = back->node();
    auto* view = n->AddBehaviour<UIHelpItem>();
    view->m_imgIcon = L::Picture(n, "Icon", {-216.0f, 0.0f}, {180.0f, 180.0f}, "");
    view->m_imgIcon->preserveAspect = true;
    view->m_textTitle =
        L::Label(n, "Title", {90.0f, 96.0f}, {400.0f, 46.0f}, 34.0f, IngameLayout::kStarColour, true);
    view->m_textTitle->alignment = eui::TextAnchor::MiddleLeft;
    view->m_textExplain =
        L::Label(n, "Explain", {90.0f, -22.0f}, {400.0f, 186.0f}, 25.0f, Color::White(), false);
    // Wrapping spreads the explanation over several lines of its 186 high box; SetTranslate may
    // also shrink it from 25 down to 16.
    view->m_textExplain->wrap = true;
    view->m_textExplain->alignment = eui::TextAnchor::UpperLeft;
    return view;
}
