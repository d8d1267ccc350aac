#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// Builders and small helpers shared by the HUD's views, on the 750-wide reference canvas.
namespace IngameLayout {

inline constexpr engine::Color kTextDark = {0.106f, 0.114f, 0.2f, 1.0f};   // #1B1D33
inline constexpr engine::Color kTextSoft = {0.722f, 0.753f, 1.0f, 1.0f};   // #B8C0FF
inline constexpr engine::Color kGemColour = {0.239f, 0.941f, 1.0f, 1.0f};  // #3DF0FF
inline constexpr engine::Color kStarColour = {1.0f, 0.847f, 0.29f, 1.0f};  // #FFD84A
inline constexpr engine::Color kDanger = {1.0f, 0.302f, 0.369f, 1.0f};     // #FF4D5E

// A picture that lets touches through.
engine::ui::Image* Picture(engine::Node* parent, const std::string& name, engine::Vector2 position,
                           engine::Vector2 size, const char* sprite);
engine::ui::Text* Label(engine::Node* parent, const std::string& name, engine::Vector2 position,
                        engine::Vector2 size, float fontSize, engine::Color color, bool bold = true);
// A pressable picture with an icon on it; the node is named `name` (the driver's button name).
engine::ui::Button* IconButton(engine::Node* parent, const std::string& name, engine::Vector2 position,
                               engine::Vector2 size, const char* back, const char* icon,
                               engine::Vector2 iconSize);

// Sets the text and shrinks the font from `fontSize` until one line fits the label's width
// (never below 60 %, where wrapping takes over), so long translations stay inside their box.
void SetFitted(engine::ui::Text& text, std::string value, float fontSize);
std::string Translate(std::string_view key);
// "12,345".
void FormatThousands(int value, std::string& out);

// Opens the popup of that view template when one is registered, else a notice that names the
// screen (`titleKey`) and says it is not there yet (`messageKey`, then "coming soon").
void OpenOrNotice(const char* popupName, std::string_view titleKey, std::string_view messageKey = {});

}  // namespace IngameLayout
