/*
 * Builds ready-made UI nodes in code. Each function creates a rect node under the given parent,
 * adds the behaviours and children it needs, and returns the main behaviour, through which the
 * caller reaches the node. Panel and Label are the basic pieces that the larger builders reuse.
 */
#include "ui/SceneLayout.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using engine::Color;
using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;

namespace SceneLayout {

eui::Image* Panel(Node* parent, const std::string& name, Vector2 position, Vector2 size, const char* sprite,
                  Color color) {
    Node* n = eui::CreateRectNode(parent, name, position, size);
    auto* img = n->AddBehaviour<eui::Image>();
    // A null sprite leaves the image without a picture, as ScrollText uses it for a plain coloured
    // background.
    if (sprite) {
        img->SetSprite(sprite);
    }
    img->color = color;
    return img;
}

eui::Text* Label(Node* parent, const std::string& name, Vector2 position, Vector2 size,
                 const std::string& text, float fontSize, Color color, bool bold) {
    Node* n = eui::CreateRectNode(parent, name, position, size);
    auto* t = n->AddBehaviour<eui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    // Text takes no touches, so a label does not keep them from the button or row it lies on.
    t->raycastTarget = false;
    return t;
}

eui::Button* ButtonWithLabel(Node* parent, const std::string& name, Vector2 position, Vector2 size,
                             const char* sprite, const std::string& label, eui::Text** labelOut) {
    eui::Image* img = Panel(parent, name, position, size, sprite);
    Node* n = img->node();
    auto* button = n->AddBehaviour<eui::Button>();
    // The label is a child of the same size as the button, placed at its middle.
    eui::Text* text = Label(n, "Label", {}, size, label, 36.0f, Color::FromHex(0x1B1D33), true);
    // Long labels (German, Russian) shrink, then wrap, rather than leave the button.
    text->fit = true;
    text->minFontSize = 22.0f;
    if (labelOut) {
        *labelOut = text;
    }
    return button;
}

eui::Toggle* CheckBox(Node* parent, const std::string& name, Vector2 position, const std::string& label) {
    // The row is 540 wide, from -270 to 270 around its middle. The switch (centre -222, width 96)
    // covers -270 to -174 and the label (centre 58, width 424) covers -154 to 270, which leaves a
    // gap of 20.
    Node* n = eui::CreateRectNode(parent, name, position, {540.0f, 64.0f});
    auto* hit = n->AddBehaviour<eui::Image>();
    hit->color = Color::Clear();  // the whole row takes the touch
    // A switch: the "on" picture covers the "off" one while the toggle is on.
    Panel(n, "Off", {-222.0f, 0.0f}, {96.0f, 52.0f}, ArtPaths::UI::kToggleOff)->raycastTarget = false;
    // Created after "Off" at the same place and size, so that it is drawn over it.
    eui::Image* on = Panel(n, "On", {-222.0f, 0.0f}, {96.0f, 52.0f}, ArtPaths::UI::kToggleOn);
    on->raycastTarget = false;
    eui::Text* text = Label(n, "Label", {58.0f, 0.0f}, {424.0f, 64.0f}, label, 28.0f);
    text->alignment = eui::TextAnchor::MiddleLeft;
    text->fit = true;
    text->minFontSize = 20.0f;
    auto* toggle = n->AddBehaviour<eui::Toggle>();
    // The toggle controls only the "On" picture; "Off" stays in place beneath it.
    toggle->graphic = on->node();
    return toggle;
}

eui::ScrollList* ScrollText(Node* parent, const std::string& name, Vector2 position, Vector2 size,
                            float fontSize, eui::Text** textOut) {
    eui::Image* view = Panel(parent, name, position, size, nullptr, Color::FromHex(0x242850));
    Node* n = view->node();
    n->AddBehaviour<eui::Mask>();
    Node* content = n->CreateChild("Content");
    eui::RectTransform* contentRect = eui::RectOf(content);
    // Stretched across the view's width and fixed to its top edge; with the pivot at the top as
    // well, a taller content grows downwards and its first line stays put.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1.0f});
    Node* textNode = eui::CreateRectNode(content, "Text", {}, {size.x, size.y}, {0.5f, 1.0f}, {0.5f, 1.0f});
    auto* text = textNode->AddBehaviour<eui::Text>();
    text->fontSize = fontSize;
    text->alignment = eui::TextAnchor::UpperLeft;
    // Markup in the text is shown as written, not interpreted.
    text->richText = false;
    text->color = Color::FromHex(0xD8DBF5);
    text->raycastTarget = true;  // the drag starts on the text
    auto* list = n->AddBehaviour<eui::ScrollList>();
    if (textOut) {
        *textOut = text;
    }
    return list;
}

}  // namespace SceneLayout
