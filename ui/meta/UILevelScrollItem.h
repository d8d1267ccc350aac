#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
}
class UILevelItem;

// One row of the level list: five tiles on the winding path. Odd rows run left to right in level
// order, even rows right to left, so consecutive rows join at alternate ends.
class UILevelScrollItem : public engine::Behaviour {
public:
    static constexpr int kTiles = 5;
    static constexpr float kHeight = 140.0f;
    static constexpr float kStep = 128.0f;

    std::array<engine::Ref<UILevelItem>, kTiles> m_items;
    std::array<engine::Ref<engine::ui::Image>, kTiles - 1> m_imgPath;  // between neighbouring tiles
    engine::Ref<engine::Node> m_objLinkLeft;                           // down to the next row
    engine::Ref<engine::Node> m_objLinkRight;

    // Row `row` of `rows` (0 at the top).
    void SetData(int row, int rows);
    UILevelItem* Find(int level) const;

    static UILevelScrollItem* Build(engine::Node* content);
};
