#pragma once

#include "data/DataRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// One background of the background list: its picture in a frame (the button `bg{index}`), a
// name pad with the opening level, a lock while closed, the selected mark or the use label.
class UIBGItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Image> m_imgFrame;
    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::ui::Image> m_imgNamePad;
    engine::Ref<engine::ui::Image> m_imgLock;
    engine::Ref<engine::ui::Image> m_imgSelected;
    engine::Ref<engine::ui::Text> m_textUse;
    engine::Ref<engine::ui::Text> m_textLevel;

    std::shared_ptr<BackgroundData> data;

    void SetData(std::shared_ptr<BackgroundData> bg);
    void Refresh();
    bool IsOpen() const { return data && data->saveData && data->saveData->isOpen; }
    bool IsSelected() const;

    static UIBGItem* Build(engine::Node* parent);
};
