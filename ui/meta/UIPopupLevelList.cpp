/*
 * Lists the levels in rows with the highest at index 0, so level numbers and row indices run in
 * opposite directions. OnEnable counts the rows and sets a flag; the next Update attaches the
 * popup to the ScrollList as its data source and jumps near the last open level. The list then
 * calls back for its cells, and a tap on a tile reaches OnClickLevel, which prepares the level and
 * switches the scene.
 */
#include "ui/meta/UIPopupLevelList.h"

#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"
#include "ui/meta/UILevelItem.h"
#include "ui/meta/UILevelScrollItem.h"

#include <algorithm>
#include <cmath>

namespace eui = engine::ui;
using engine::Node;

int UIPopupLevelList::RowCount(int levels) {
    // Division rounded up: with 5 tiles to a row, 11 levels give 10 / 5 + 1 = 3 rows. Zero needs
    // its own case, since -1 / 5 truncates to 0 and would yield one row.
    return levels <= 0 ? 0 : (levels - 1) / UILevelScrollItem::kTiles + 1;
}

int UIPopupLevelList::JumpRow(int rows, int lastOpenLevel, float viewportHeight) {
    // nearbyint rounds half to even in the default rounding mode.
    const int h = static_cast<int>(std::nearbyint(viewportHeight * 0.5f / 130.0f));
    // With 20 rows, level 23 and a viewport of 1080, h is 4 and the result is 19 - 4 - 4 = 11. For
    // levels near the top of the list the value would go negative, hence the clamp.
    const int row = (rows - 1) - (std::max(lastOpenLevel, 1) - 1) / UILevelScrollItem::kTiles - h;
    return std::max(0, row);
}

void UIPopupLevelList::OnEnable() {
    m_rows = RowCount(static_cast<int>(Data::Level::levelDatas.size()));
    // The list loads a frame later, once the popup's layout has its final size.
    m_loadNextFrame = true;
    MetaPopup::OnEnable();
}

void UIPopupLevelList::Update() {
    if (!m_loadNextFrame) {
        return;
    }
    m_loadNextFrame = false;
    eui::ScrollList* list = m_scroll.Get();
    if (!list) {
        return;
    }
    list->SetDataSource(this);
    list->ReloadData();
    const auto open = Data::Level::GetLastOpenLevelData();
    list->JumpToIndex(JumpRow(m_rows, open ? open->level : 1, eui::RectOf(list->node())->size().y));
}

float UIPopupLevelList::GetCellHeight(int) {
    return UILevelScrollItem::kHeight;
}

Node* UIPopupLevelList::CreateCell(Node* content) {
    UILevelScrollItem* row = UILevelScrollItem::Build(content);
    engine::Ref<UIPopupLevelList> self(this);
    for (const auto& ref : row->m_items) {
        UILevelItem* item = ref.Get();
        engine::Ref<UILevelItem> itemRef(item);
        // Added once when the cell is built, so a reused cell does not collect handlers; the
        // tile's level is read at the tap.
        item->m_button->onClick.Add([self, itemRef] {
            UIPopupLevelList* p = self.Get();
            UILevelItem* tile = itemRef.Get();
            if (p && tile && p->IsOpenComplete()) {
                p->OnClickLevel(*tile);
            }
        });
    }
    return row->node();
}

void UIPopupLevelList::SetCellData(Node* cell, int index) {
    if (auto* row = cell->GetBehaviour<UILevelScrollItem>()) {
        row->SetData(index, m_rows);
    }
}

UILevelItem* UIPopupLevelList::FindItem(int level) const {
    const eui::ScrollList* list = m_scroll.Get();
    if (!list || m_rows == 0 || level < 1) {
        return nullptr;
    }
    // Turns a level into its row index: with 20 rows of 5, level 1 is in row 19 and level 100 in
    // row 0.
    const int row = m_rows - 1 - (level - 1) / UILevelScrollItem::kTiles;
    Node* cell = list->GetCell(row);
    const auto* r = cell ? cell->GetBehaviour<UILevelScrollItem>() : nullptr;
    return r ? r->Find(level) : nullptr;
}

void UIPopupLevelList::OnClickLevel(const UILevelItem& item) {
    if (item.level() <= 0 || item.state() == LOCK_STATE::CLOSE) {
        return;
    }
    UIManager* ui = UIManager::Instance();
    // The level already loaded is not set up again: the popups just close and play goes on.
    if (item.level() != Data::Ingame::level) {
        Controller::Ingame::SetLevel(item.level());
        // A failure returns before the scene change and before the popups close, so the list stays
        // open for another choice.
        if (!Controller::Ingame::InitData()) {
            engine::Log::Error("level list: that level cannot be played; the current one goes on");
            return;
        }
        if (ui) {
            ui->SetScene(SceneClass{"SceneGame"}, true);
        }
    }
    if (ui) {
        ui->CloseAllPopup();
    }
}

void UIPopupLevelList::AndroidBackKey() {
    // Unlike the other popups, the back key does not wait for the open animation.
    PlayButtonSound();
    OnClickClose();
}

void UIPopupLevelList::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->ClosePopup(this);
    }
}

void UIPopupLevelList::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupLevelList::Build);
}

Node* UIPopupLevelList::Build(engine::SceneTree& tree, Node* parent) {
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {680.0f, 1200.0f});
    auto* view = f.AddView<UIPopupLevelList>();
    view->m_titleKey = "Normal23";
    view->m_scroll = MetaLayout::List(f.panel, "Levels", {0.0f, -24.0f}, {660.0f, 1080.0f});
    f.Finish();
    return f.root;
}
