#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "tables/TableEnums.h"

#include <functional>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// A start item as the ready popup offers it: its icon and owned count, a lock until its level,
// and, when chosen for the attempt, a pulsing pad with a check mark.
class UIReadyItem : public engine::Behaviour {
public:
    START_ITEM_TYPE m_type = START_ITEM_TYPE::LASER;
    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::ui::Text> m_textCount;
    engine::Ref<engine::Node> m_objPlus;
    engine::Ref<engine::Node> m_objLock;
    engine::Ref<engine::ui::Text> m_textOpenLevel;
    engine::Ref<engine::ui::Image> m_imgActivePad;
    engine::Ref<engine::Node> m_objDefaultPad;
    engine::Ref<engine::Node> m_objCheck;
    engine::Ref<engine::ui::Button> m_btn;
    std::function<void(START_ITEM_TYPE)> m_actionClick;

    bool isUnlocked() const;
    int count() const;
    bool isChosen() const;
    // Colour of the chosen pad `seconds` into its cycle: white, a soft purple, white again.
    static engine::Color PadColour(float seconds);

    void Draw();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Event::Token m_countToken = 0;
    engine::Event::Token m_startToken = 0;
    engine::Event::Token m_clickToken = 0;
    float m_cycle = 0.0f;
};
