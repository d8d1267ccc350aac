#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "ui/meta/MetaPopup.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// How to play: one page per help entry, in table order, each with its picture and explanation.
class UIPopupHelp : public MetaPopup, public engine::ui::ScrollListSource {
public:
    static constexpr const char* kTemplateName = "UIPopupHelp";

    engine::Ref<engine::ui::ScrollList> m_scroll;

    void Refresh() override;

    int GetCellCount() override;
    float GetCellHeight(int index) override;
    engine::Node* CreateCell(engine::Node* content) override;
    void SetCellData(engine::Node* cell, int index) override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    bool m_loaded = false;
};
