#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "ui/meta/MetaPopup.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
class UILevelItem;

// The level list: every level as a tile on a winding path, five to a row, the highest levels at
// the top, on a recycling list. A tap on an open or cleared level plays it.
class UIPopupLevelList : public MetaPopup, public engine::ui::ScrollListSource {
public:
    static constexpr const char* kTemplateName = "UIPopupLevelList";

    engine::Ref<engine::ui::ScrollList> m_scroll;

    // Rows for N level records: floor((N - 1) / 5) + 1 (none without records).
    static int RowCount(int levels);
    // The row put at the top when the list opens, so the last open level shows about half a
    // viewport further down: max(0, (R - 1) - floor((L - 1) / 5) - h), h = half the viewport
    // over 130, rounded half to even.
    static int JumpRow(int rows, int lastOpenLevel, float viewportHeight);

    int rows() const { return m_rows; }
    // The tile of a level when it is in sight.
    UILevelItem* FindItem(int level) const;
    void OnClickLevel(const UILevelItem& item);

    void OnEnable() override;
    void Update() override;
    void AndroidBackKey() override;
    void OnClickClose() override;

    int GetCellCount() override { return m_rows; }
    float GetCellHeight(int index) override;
    engine::Node* CreateCell(engine::Node* content) override;
    void SetCellData(engine::Node* cell, int index) override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    int m_rows = 0;
    bool m_loadNextFrame = false;
};
