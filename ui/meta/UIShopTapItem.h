#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"

#include <functional>
#include <vector>

class UIShopBall;

// The shop's ball page: every ball in table order, three to a row of a recycling list. Entries
// are redrawn when the page is shown and whenever the selected ball changes.
class UIShopTapItem : public engine::Behaviour, public engine::ui::ScrollListSource {
public:
    static constexpr int kPerRow = 3;
    static constexpr float kRowHeight = 256.0f;

    engine::Ref<engine::ui::ScrollList> m_scroll;
    // A tap on an owned ball (the popup selects it).
    std::function<void(int ballIndex)> onSelect;

    void Load();
    void RefreshAll();
    // The entry showing a ball, when it is in sight.
    UIShopBall* FindBall(int ballIndex) const;

    int GetCellCount() override;
    float GetCellHeight(int index) override;
    engine::Node* CreateCell(engine::Node* content) override;
    void SetCellData(engine::Node* cell, int index) override;

private:
    std::vector<engine::Ref<UIShopBall>> m_entries;
};
