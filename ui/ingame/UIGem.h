#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The gem balance with its icon (where every flying gem lands) and a way to the gem shop. With
// the change label on, a change of the balance shows the difference for a moment.
class UIGem : public engine::Behaviour {
public:
    static constexpr const char* kTemplateName = "UIGem";

    engine::Ref<engine::ui::Text> m_textGem;
    engine::Ref<engine::ui::Image> m_imgGem;
    engine::Ref<engine::ui::Button> m_btnShop;
    engine::Ref<engine::Node> m_objPlus;
    engine::Ref<engine::ui::Text> m_textChange;
    bool m_isChangeEffect = false;
    int m_prevGem = 0;
    std::function<void()> m_actionBack;

    static int Balance();
    void SetShopButton(bool isActive);
    // Where flights end, in the screen's pixels.
    engine::Vector2 IconScreenPoint() const;
    void Draw();

    void OnEnable() override;
    void OnDisable() override;

    // Makes one counter under `parent` at `position` (from the parent's middle).
    static UIGem* Create(engine::SceneTree& tree, engine::Node* parent, engine::Vector2 position);
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);
    static void RegisterTemplate();

private:
    void OnClickShop();
    engine::Event::Token m_gemToken = 0;
    engine::Event::Token m_clickToken = 0;
};
