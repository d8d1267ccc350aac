/*
 * Lays out one row of the level list, turning a row index into five level numbers and placing them
 * along the winding path. SetData looks up each level's record, hands it to the tile in the
 * matching slot, and then switches the dots between tiles and the link to the row below. Slots
 * count from left to right on screen, whatever the direction of the levels. Build creates the
 * tiles, dots and links once, and SetData may be called again to show another row.
 */
#include "ui/meta/UILevelScrollItem.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/meta/UILevelItem.h"

namespace eui = engine::ui;
using engine::Node;

namespace {

// Levels sit in table order from 1, so the number is usually the place; the scan is the fallback.
const LevelData* FindLevel(int level) {
    const auto& list = Data::Level::levelDatas;
    const std::size_t at = static_cast<std::size_t>(level - 1);
    // The range test comes before the access: level 0 would turn `at` into a huge index. The
    // number is compared too, so a gap or a different order in the table leads to the scan instead
    // of a wrong record.
    if (level >= 1 && at < list.size() && list[at] && list[at]->level == level) {
        return list[at].get();
    }
    for (const auto& l : list) {
        if (l && l->level == level) {
            return l.get();
        }
    }
    return nullptr;
}

}  // namespace

void UILevelScrollItem::SetData(int row, int rows) {
    const bool leftToRight = row % 2 == 1;
    // Rows count from the top but levels from the bottom. With 10 rows, row 9 starts at 5 * 1 - 4
    // = 1 and row 0 at 46. The 5 must stay equal to kTiles.
    const int first = 5 * (rows - row) - 4;
    std::array<bool, kTiles> shown{};
    for (int k = 0; k < kTiles; ++k) {
        const int level = first + k;
        // With 10 rows, row 9 puts level 5 in slot 4, and row 8 runs the other way and puts level
        // 6 in slot 4 too, so the path goes straight up at that end.
        const int slot = leftToRight ? k : kTiles - 1 - k;
        UILevelItem* item = m_items[static_cast<std::size_t>(slot)].Get();
        const LevelData* data = FindLevel(level);
        if (item) {
            item->SetData(data);
        }
        shown[static_cast<std::size_t>(slot)] = data != nullptr;
    }
    for (int k = 0; k + 1 < kTiles; ++k) {
        if (eui::Image* dot = m_imgPath[static_cast<std::size_t>(k)].Get()) {
            dot->node()->SetActive(shown[static_cast<std::size_t>(k)] &&
                                   shown[static_cast<std::size_t>(k + 1)]);
        }
    }
    // The lowest level of the row joins the highest of the row below.
    const bool bottom = row >= rows - 1;
    if (Node* n = m_objLinkLeft.Get()) {
        n->SetActive(!bottom && leftToRight);
    }
    if (Node* n = m_objLinkRight.Get()) {
        n->SetActive(!bottom && !leftToRight);
    }
}

UILevelItem* UILevelScrollItem::Find(int level) const {
    for (const auto& ref : m_items) {
        UILevelItem* item = ref.Get();
        // Hidden tiles are skipped; they carry the number 0. Only the levels this row shows at the
        // moment can be found.
        if (item && item->node()->activeSelf() && item->level() == level) {
            return item;
        }
    }
    return nullptr;
}

UILevelScrollItem* UILevelScrollItem::Build(Node* content) {
    Node* row = eui::CreateRectNode(content, "Row", {}, {640.0f, kHeight});
    auto* view = row->AddBehaviour<UILevelScrollItem>();
    // Slot 2 is the middle, so the tiles stand at -256, -128, 0, 128 and 256, and the dots halfway
    // between them.
    const auto x = [](int slot) { return (static_cast<float>(slot) - 2.0f) * kStep; };
    // Path first, so the tiles draw over it.
    for (int k = 0; k + 1 < kTiles; ++k) {
        view->m_imgPath[static_cast<std::size_t>(k)] = IngameLayout::Picture(
            row, "Path", {(x(k) + x(k + 1)) * 0.5f, 8.0f}, {16.0f, 16.0f}, ArtPaths::Meta::kPathDot);
    }
    for (int side = 0; side < 2; ++side) {
        Node* link = eui::CreateRectNode(row, side == 0 ? "LinkLeft" : "LinkRight",
                                         {x(side == 0 ? 0 : kTiles - 1), -70.0f}, {20.0f, 40.0f});
        for (int d = 0; d < 2; ++d) {
            IngameLayout::Picture(link, "Dot", {0.0f, 8.0f - 22.0f * static_cast<float>(d)}, {14.0f, 14.0f},
                                  ArtPaths::Meta::kPathDot);
        }
        (side == 0 ? view->m_objLinkLeft : view->m_objLinkRight) = link;
    }
    for (int k = 0; k < kTiles; ++k) {
        UILevelItem* item = UILevelItem::Build(row);
        eui::RectOf(item->node())->SetAnchoredPosition({x(k), 0.0f});
        view->m_items[static_cast<std::size_t>(k)] = item;
    }
    return view;
}
