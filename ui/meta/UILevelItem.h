#pragma once

#include "data/DataRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <memory>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// One level tile of the level list: the number on the pad of its state, the star holder with the
// stars won, the cleared and hard markers, and a shine sweeping an open level's pad. The tile is
// the button `level{N}`. Filling a tile takes nothing from the heap, so the list scrolls free.
class UILevelItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Image> m_imgPad;
    engine::Ref<engine::ui::Text> m_textLevel;
    engine::Ref<engine::Node> m_objStarHolder;
    std::array<engine::Ref<engine::ui::Image>, 3> m_imgStars;
    engine::Ref<engine::ui::Image> m_imgCleared;
    engine::Ref<engine::ui::Image> m_imgHard;
    engine::Ref<engine::ui::Image> m_imgShine;
    engine::Ref<engine::ui::Image> m_imgLock;

    // Null hides the tile (a number without a level record).
    void SetData(const LevelData* level);
    int level() const { return m_level; }
    LOCK_STATE state() const { return m_state; }

    void Update() override;

    static UILevelItem* Build(engine::Node* parent);

private:
    int m_level = 0;
    LOCK_STATE m_state = LOCK_STATE::CLOSE;
    float m_shineTime = 0.0f;
};
