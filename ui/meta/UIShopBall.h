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

// One ball of the shop: its icon on a pad, the selected marker or the use label, its size markers
// and its extra balls. The whole entry is the button `ball{index}`.
class UIShopBall : public engine::Behaviour {
public:
    static constexpr int kSizeMarkers = 3;

    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Image> m_imgPad;
    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::ui::Image> m_imgSelected;
    engine::Ref<engine::ui::Image> m_imgLock;
    engine::Ref<engine::ui::Text> m_textUse;
    engine::Ref<engine::ui::Text> m_textSize;
    engine::Ref<engine::ui::Text> m_textAddBall;
    std::array<engine::Ref<engine::ui::Image>, kSizeMarkers> m_imgSizes;

    std::shared_ptr<BallData> data;

    void SetData(std::shared_ptr<BallData> ball);
    // Redraws from the ball's saved state and the current language.
    void Refresh();
    bool IsOwned() const;
    bool IsSelected() const;

    static UIShopBall* Build(engine::Node* parent);
};
