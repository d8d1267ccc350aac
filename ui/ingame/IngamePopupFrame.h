#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The common frame of the in-game popups: a full-screen root kept in the safe area, a fit node
// that shrinks the content on short canvases, and the rounded panel with its title ribbon (the
// panel is what the open and close clips scale and fade: "Fit/Panel").
struct IngamePopupFrame {
    static constexpr const char* kPanelPath = "Fit/Panel";

    engine::Node* root = nullptr;
    engine::Node* panel = nullptr;
    engine::ui::Text* title = nullptr;  // on the ribbon; null without one

    // `extraHeight`: room the fit keeps for parts outside the panel (a counter above it).
    static IngamePopupFrame Build(engine::SceneTree& tree, engine::Node* parent, const std::string& name,
                                  engine::Vector2 panelSize, bool withRibbon, float extraHeight = 0.0f);
    // Adds the shared open and close clips to the root.
    void AddAnimation() const;
    // A round close button (an X) at the panel's top right corner.
    engine::ui::Button* AddCloseButton(const std::string& name) const;
};

// Texts and notices the in-game popups share.
namespace IngameText {

// Sets a label from the translation table (text, then the language's font).
void Set(engine::ui::Text* label, std::string_view key);
// Sets a label to a text already made (numbers, formatted lines), with the language's font.
void SetRaw(engine::ui::Text* label, const std::string& text);
// The notice shown where a screen is not in the game yet, naming it by its title key.
void ShowNotReady(std::string_view titleKey);
// The notice with the given title and message keys.
void ShowNotice(std::string_view titleKey, std::string_view messageKey);

}  // namespace IngameText
