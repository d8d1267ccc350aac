/*
 * Builds and fills one row of the field preview. Build creates the full set of cells once, and
 * SetData then reuses them for any row: it scales the root to fit the width, centres the columns
 * in use and hides the rest. Filling a row therefore creates no nodes.
 */
#include "ui/ingame/UIReadyScrollBlocks.h"

#include "ingame/FieldRecords.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ingame/UIReadyBlock.h"

#include <string>

namespace eui = engine::ui;

// With a width of 520, 10 columns take 640 units unscaled and get a scale of 0.8125. An empty row
// gets 1, which avoids dividing by zero.
float UIReadyScrollBlocks::ScaleFor(int columns) const {
    return columns > 0 ? m_width / (kPitch * static_cast<float>(columns)) : 1.0f;
}

void UIReadyScrollBlocks::SetData(const std::vector<std::shared_ptr<GameTileData>>& gameTileDatas) {
    const int n = static_cast<int>(gameTileDatas.size());
    const float s = ScaleFor(n);
    if (engine::Node* root = m_objRoot.Get()) {
        root->SetLocalScale({s, s, 1.0f});
    }
    // Runs over all cells, not just the filled ones, so cells left from a wider row are hidden.
    for (int i = 0; i < kMaxColumns; ++i) {
        UIReadyBlock* cell = m_arrayBlock[static_cast<std::size_t>(i)].Get();
        if (!cell) {
            continue;
        }
        const bool shown = i < n && gameTileDatas[static_cast<std::size_t>(i)] != nullptr;
        cell->node()->SetActive(shown);
        if (shown) {
            // Centres the row on the root: with 10 columns the first cell sits at -288 and the
            // last at 288.
            eui::RectOf(cell->node())
                ->SetAnchoredPosition(
                    {(static_cast<float>(i) - (static_cast<float>(n) - 1.0f) * 0.5f) * kPitch, 0.0f});
            cell->SetData(gameTileDatas[static_cast<std::size_t>(i)]);
        }
    }
}

UIReadyScrollBlocks* UIReadyScrollBlocks::Build(engine::Node* parent, float width) {
    engine::Node* cell = eui::CreateRectNode(parent, "Row", {}, {width, 40.0f});
    auto* row = cell->AddBehaviour<UIReadyScrollBlocks>();
    row->m_width = width;
    // The scale goes on this inner node, so the row node keeps its own size.
    engine::Node* root = eui::CreateRectNode(cell, "Root", {}, {kPitch * kMaxColumns, kPitch});
    row->m_objRoot = root;
    for (int i = 0; i < kMaxColumns; ++i) {
        engine::Node* n = eui::CreateRectNode(root, "Block" + std::to_string(i), {}, {kPitch, kPitch});
        auto* block = n->AddBehaviour<UIReadyBlock>();
        // The picture is a child of the cell because UIReadyBlock shifts and turns it, while the
        // cell keeps its column position.
        engine::Node* bn = eui::CreateRectNode(n, "Image", {}, {63.0f, 63.0f});
        auto* img = bn->AddBehaviour<eui::Image>();
        img->raycastTarget = false;
        block->m_imgBlock = img;
        engine::Node* en = eui::CreateRectNode(n, "Extra", {}, {40.0f, 40.0f});
        auto* extra = en->AddBehaviour<eui::Image>();
        extra->raycastTarget = false;
        extra->preserveAspect = true;
        block->m_imgExtra = extra;
        row->m_arrayBlock[static_cast<std::size_t>(i)] = block;
    }
    return row;
}
