#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "save/SaveEnums.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// One language of the language list, named in itself and in its own script (the button is named
// by the language's code, "TH"); the current language shows the check mark on the selected pad.
class UILanguageItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> m_button;
    engine::Ref<engine::ui::Image> m_imgPad;
    engine::Ref<engine::ui::Image> m_imgCheck;
    engine::Ref<engine::ui::Text> m_textName;
    LANGUAGE_TYPE language = LANGUAGE_TYPE::EN;

    void SetData(LANGUAGE_TYPE type);
    void Refresh();

    static UILanguageItem* Build(engine::Node* parent);
};
