#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Node;
}
struct GameTileData;
class UIReadyBlock;

// One row of the ready popup's preview: up to kMaxColumns cells on a root scaled to the map's width.
class UIReadyScrollBlocks : public engine::Behaviour {
public:
    static constexpr int kMaxColumns = 15;
    static constexpr float kPitch = 64.0f;

    engine::Ref<engine::Node> m_objRoot;
    std::array<engine::Ref<UIReadyBlock>, kMaxColumns> m_arrayBlock;
    float m_width = 520.0f;  // the row's width in canvas units

    // Row scale for a map `columns` wide.
    float ScaleFor(int columns) const;
    void SetData(const std::vector<std::shared_ptr<GameTileData>>& gameTileDatas);

    static UIReadyScrollBlocks* Build(engine::Node* parent, float width);
};
