/*
 * Feeds the shop's balls to a scrolling list, kPerRow to a row. CreateCell builds empty entries
 * and remembers them in m_entries, and SetCellData later binds balls from the data table to them.
 * Redraws and lookups go through m_entries and skip inactive entries.
 */
#include "ui/meta/UIShopTapItem.h"

#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/meta/UIShopBall.h"

namespace eui = engine::ui;
using engine::Node;

void UIShopTapItem::Load() {
    if (eui::ScrollList* list = m_scroll.Get()) {
        list->SetDataSource(this);
        list->ReloadData();
    }
}

void UIShopTapItem::RefreshAll() {
    for (const auto& e : m_entries) {
        if (UIShopBall* b = e.Get(); b && b->node()->activeInHierarchy()) {
            b->Refresh();
        }
    }
}

UIShopBall* UIShopTapItem::FindBall(int ballIndex) const {
    for (const auto& e : m_entries) {
        UIShopBall* b = e.Get();
        // The active test matters: SetCellData hides an unused entry without clearing its data, so
        // it may still hold the index of an earlier ball.
        if (b && b->node()->activeInHierarchy() && b->data && b->data->index == ballIndex) {
            return b;
        }
    }
    return nullptr;
}

int UIShopTapItem::GetCellCount() {
    const int n = static_cast<int>(Data::Ball::ballDatas.size());
    // Rounds up so a partly filled last row counts: 7 balls give (7 + 2) / 3 = 3 rows.
    return (n + kPerRow - 1) / kPerRow;
}

float UIShopTapItem::GetCellHeight(int) {
    return kRowHeight;
}

Node* UIShopTapItem::CreateCell(Node* content) {
    Node* row = eui::CreateRectNode(content, "Row", {}, {640.0f, kRowHeight});
    for (int k = 0; k < kPerRow; ++k) {
        UIShopBall* ball = UIShopBall::Build(row);
        eui::RectOf(ball->node())->SetAnchoredPosition({(static_cast<float>(k) - 1.0f) * 212.0f, 0.0f});
        engine::Ref<UIShopBall> ref(ball);
        // The index is read at the time of the tap, not captured, because the entry may show
        // another ball by then.
        ball->m_button->onClick.Add([this, ref] {
            if (UIShopBall* b = ref.Get(); b && b->data && b->IsOwned() && onSelect) {
                onSelect(b->data->index);
            }
        });
        m_entries.push_back(ref);
    }
    return row;
}

void UIShopTapItem::SetCellData(Node* cell, int index) {
    for (int k = 0; k < kPerRow; ++k) {
        Node* n = cell->GetChild(k);
        UIShopBall* ball = n ? n->GetBehaviour<UIShopBall>() : nullptr;
        if (!ball) {
            continue;
        }
        // Row 2, column 1 is ball 7. With 7 balls in the table that is past the end, so the entry
        // is hidden.
        const std::size_t i = static_cast<std::size_t>(index * kPerRow + k);
        const bool has = i < Data::Ball::ballDatas.size() && Data::Ball::ballDatas[i];
        n->SetActive(has);
        if (has) {
            ball->SetData(Data::Ball::ballDatas[i]);
        }
    }
}
