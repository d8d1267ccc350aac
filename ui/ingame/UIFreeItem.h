/*
 * A badge view made by Build, which keeps its label translated while enabled.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}

// The "Free" badge of an item button.
class UIFreeItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> m_text;

    static UIFreeItem* Build(engine::Node* parent, const char* name);
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    // The language subscription held between OnEnable and OnDisable; 0 means none.
    engine::Event::Token m_token = 0;
};
