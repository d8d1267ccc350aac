#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "ui/meta/MetaPopup.h"

#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
class UIBGItem;

// The background list: every background in table order, two to a row; a tap on an open one puts
// it behind the field (a closed one is ignored by the controller).
class UIPopupBG : public MetaPopup, public engine::ui::ScrollListSource {
public:
    static constexpr const char* kTemplateName = "UIPopupBG";
    static constexpr int kPerRow = 2;
    static constexpr float kRowHeight = 460.0f;

    engine::Ref<engine::ui::ScrollList> m_scroll;

    UIBGItem* FindItem(int index) const;

    void OnEnable() override;
    void Refresh() override;

    int GetCellCount() override;
    float GetCellHeight(int) override { return kRowHeight; }
    engine::Node* CreateCell(engine::Node* content) override;
    void SetCellData(engine::Node* cell, int index) override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    std::vector<engine::Ref<UIBGItem>> m_items;
    bool m_loaded = false;
};
