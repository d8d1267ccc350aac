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

// The "Free" badge with an infinity mark: the item is free for the whole level. The mark sits
// right of the text, placed a frame after the text changes (when its width is known).
class UIInfiniteFreeItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> m_text;
    engine::Ref<engine::Node> m_objIcon;

    static UIInfiniteFreeItem* Build(engine::Node* parent, const char* name);
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Refresh();
    // Places the mark and the text for the text's width.
    void Place();

private:
    engine::Event::Token m_token = 0;
    bool m_placePending = false;
};
