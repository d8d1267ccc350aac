#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine::ui {
class Image;
}
struct GameTileData;

// One cell of the ready popup's preview: a brick picture of set 1 and a small extra mark (its
// event, a field item, the open mark).
class UIReadyBlock : public engine::Behaviour {
public:
    static constexpr float kCell = 63.0f;

    engine::Ref<engine::ui::Image> m_imgBlock;
    engine::Ref<engine::ui::Image> m_imgExtra;

    void SetData(const std::shared_ptr<GameTileData>& tileData);
};
