#pragma once

#include "data/DataRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// One page of the help: its picture, its title and its explanation.
class UIHelpItem : public engine::Behaviour {
public:
    static constexpr float kHeight = 300.0f;

    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textExplain;
    std::shared_ptr<HelpData> data;

    void SetData(std::shared_ptr<HelpData> page);
    void SetTranslate();

    static UIHelpItem* Build(engine::Node* content);
};
