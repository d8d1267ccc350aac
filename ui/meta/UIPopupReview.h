#pragma once

#include "engine/core/Ref.h"
#include "ui/meta/MetaPopup.h"

namespace engine {
class Node;
class SceneTree;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// Asks for a review: OK opens the game's store page (on the desktop its project page), Later
// closes. The back key acts like Later.
class UIPopupReview : public MetaPopup {
public:
    static constexpr const char* kTemplateName = "UIPopupReview";

    engine::Ref<engine::ui::Text> m_textExplain;
    engine::Ref<engine::ui::Button> m_btnOK;
    engine::Ref<engine::ui::Text> m_textOK;
    engine::Ref<engine::ui::Button> m_btnLater;
    engine::Ref<engine::ui::Text> m_textLater;

    void SetTranslate() override;
    void OnClickOK();

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void WireButtons() override;
};
