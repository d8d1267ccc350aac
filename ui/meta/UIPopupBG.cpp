/*
 * Lists the backgrounds in rows of two and passes a tap on one to the background controller. The
 * popup is the data source of its own scroll list: CreateCell builds a row with empty items, and
 * SetCellData fills it for a row index. A tap redraws nothing itself; the items are redrawn when
 * the background change event calls Refresh. The first Refresh that finds the scroll list loads
 * it, and later ones only redraw the items in view.
 */
#include "ui/meta/UIPopupBG.h"

#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/ControllerShop.h"
#include "ui/meta/UIBGItem.h"

namespace eui = engine::ui;
using engine::Node;

void UIPopupBG::OnEnable() {
    engine::Ref<UIPopupBG> self(this);
    Listen(Controller::Background::m_eventChangeBackground, [self] {
        if (UIPopupBG* p = self.Get()) {
            p->Refresh();
        }
    });
    MetaPopup::OnEnable();
}

void UIPopupBG::Refresh() {
    if (!m_loaded) {
        if (eui::ScrollList* list = m_scroll.Get()) {
            // Set before the reload, so a Refresh raised during it cannot start a second one. If
            // the list is missing the flag stays false and the next Refresh tries again.
            m_loaded = true;
            list->SetDataSource(this);
            list->ReloadData();
        }
        return;
    }
    for (const auto& ref : m_items) {
        if (UIBGItem* item = ref.Get(); item && item->node()->activeInHierarchy()) {
            item->Refresh();
        }
    }
}

UIBGItem* UIPopupBG::FindItem(int index) const {
    for (const auto& ref : m_items) {
        UIBGItem* item = ref.Get();
        // The active test matters because an item hidden by SetCellData keeps the data it had
        // before and would still match its old index.
        if (item && item->node()->activeInHierarchy() && item->data && item->data->index == index) {
            return item;
        }
    }
    return nullptr;
}

int UIPopupBG::GetCellCount() {
    const int n = static_cast<int>(Data::Background::backgroundDatas.size());
    // Rounds up so that an odd last background gets a row: 5 backgrounds give (5 + 1) / 2 = 3
    // rows.
    return (n + kPerRow - 1) / kPerRow;
}

Node* UIPopupBG::CreateCell(Node* content) {
    Node* row = eui::CreateRectNode(content, "Row", {}, {640.0f, kRowHeight});
    engine::Ref<UIPopupBG> self(this);
    for (int k = 0; k < kPerRow; ++k) {
        UIBGItem* item = UIBGItem::Build(row);
        eui::RectOf(item->node())->SetAnchoredPosition({k == 0 ? -160.0f : 160.0f, 0.0f});
        engine::Ref<UIBGItem> ref(item);
        item->m_button->onClick.Add([self, ref] {
            UIPopupBG* p = self.Get();
            UIBGItem* i = ref.Get();
            // The data is read at the time of the tap, because the same item shows other
            // backgrounds as its row is refilled. Taps are dropped until the popup is fully open.
            if (p && i && i->data && p->IsOpenComplete()) {
                Controller::Background::ChangeBG(*i->data);
            }
        });
        m_items.push_back(ref);
    }
    return row;
}

void UIPopupBG::SetCellData(Node* cell, int index) {
    const auto& list = Data::Background::backgroundDatas;
    for (int k = 0; k < kPerRow; ++k) {
        // Relies on CreateCell adding the items as the row's first children, in slot order.
        Node* n = cell->GetChild(k);
        auto* item = n ? n->GetBehaviour<UIBGItem>() : nullptr;
        if (!item) {
            continue;
        }
        // Row 2 shows entries 4 and 5; with 5 backgrounds entry 5 does not exist and its slot is
        // hidden.
        const std::size_t i = static_cast<std::size_t>(index * kPerRow + k);
        n->SetActive(i < list.size());
        if (i < list.size()) {
            item->SetData(list[i]);
        }
    }
}

void UIPopupBG::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupBG::Build);
}

Node* UIPopupBG::Build(engine::SceneTree& tree, Node* parent) {
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {700.0f, 1160.0f});
    auto* view = f.AddView<UIPopupBG>();
    view->m_titleKey = "Normal344";
    view->m_backKey = BACK_KEY::CloseSilent;
    view->m_scroll = MetaLayout::List(f.panel, "Backgrounds", {0.0f, -30.0f}, {680.0f, 1040.0f});
    f.Finish();
    return f.root;
}
