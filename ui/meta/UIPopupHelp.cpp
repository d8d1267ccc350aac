/*
 * Presents the help entries as a scrolling list with the popup as its own data source: Refresh
 * hands the popup to the ScrollList, which then asks it for the cell count, the heights, new cells
 * and their data.
 */
#include "ui/meta/UIPopupHelp.h"

#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "ui/meta/UIHelpItem.h"

namespace eui = engine::ui;
using engine::Node;

void UIPopupHelp::Refresh() {
    eui::ScrollList* list = m_scroll.Get();
    if (!list) {
        return;
    }
    // The source is set on the first Refresh that finds a list; later ones just reload.
    if (!m_loaded) {
        m_loaded = true;
        list->SetDataSource(this);
    }
    // Texts may have changed with the language: fill the pages in sight again.
    const float at = list->scrollPosition();
    list->ReloadData();
    // Puts back the offset read before the reload, so a language change leaves the reader at the
    // same page.
    list->SetScrollPosition(at);
}

int UIPopupHelp::GetCellCount() {
    return static_cast<int>(Data::Help::helpDatas.size());
}

float UIPopupHelp::GetCellHeight(int) {
    return UIHelpItem::kHeight;
}

Node* UIPopupHelp::CreateCell(Node* content) {
    return UIHelpItem::Build(content)->node();
}

void UIPopupHelp::SetCellData(Node* cell, int index) {
    if (auto* item = cell->GetBehaviour<UIHelpItem>()) {
        // The index must lie in 0 to GetCellCount() - 1, a count taken from the same table.
        item->SetData(Data::Help::helpDatas[static_cast<std::size_t>(index)]);
    }
}

void UIPopupHelp::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupHelp::Build);
}

Node* UIPopupHelp::Build(engine::SceneTree& tree, Node* parent) {
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {680.0f, 1160.0f});
    auto* view = f.AddView<UIPopupHelp>();
    view->m_titleKey = "Normal305";
    view->m_backKey = BACK_KEY::CloseWithSound;
    view->m_scroll = MetaLayout::List(f.panel, "Pages", {0.0f, -30.0f}, {660.0f, 1040.0f});
    f.Finish();
    return f.root;
}
