#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class ScrollList;
class Text;
class Toggle;
}  // namespace engine::ui

// Small builders for the layouts of the scenes and the shared popups, on the 750 x 1624 reference
// canvas (y up; positions are from the parent's middle unless an anchor says otherwise).
namespace SceneLayout {

engine::ui::Image* Panel(engine::Node* parent, const std::string& name, engine::Vector2 position,
                         engine::Vector2 size, const char* sprite,
                         engine::Color color = engine::Color::White());
engine::ui::Text* Label(engine::Node* parent, const std::string& name, engine::Vector2 position,
                        engine::Vector2 size, const std::string& text, float fontSize,
                        engine::Color color = engine::Color::White(), bool bold = false);
// A button with a picture and a label child "Label"; `label` may stay empty (set by the view).
engine::ui::Button* ButtonWithLabel(engine::Node* parent, const std::string& name, engine::Vector2 position,
                                    engine::Vector2 size, const char* sprite, const std::string& label,
                                    engine::ui::Text** labelOut = nullptr);
// An on/off switch with a label to its right; the whole row takes the touch.
engine::ui::Toggle* CheckBox(engine::Node* parent, const std::string& name, engine::Vector2 position,
                             const std::string& label);
// A masked scroll view of `size`; its "Content" child holds one text, anchored at the top.
engine::ui::ScrollList* ScrollText(engine::Node* parent, const std::string& name, engine::Vector2 position,
                                   engine::Vector2 size, float fontSize, engine::ui::Text** textOut);

}  // namespace SceneLayout
