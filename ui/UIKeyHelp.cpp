/*
 * Shows a help card that pairs fixed key names with translated descriptions. Toggle builds the
 * panel under the canvas root once and afterwards finds it by name and flips its visibility. The
 * texts are filled in Refresh, which OnEnable calls, so showing the panel again picks up the
 * current language.
 */
#include "ui/UIKeyHelp.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TranslateManager.h"

#include <algorithm>
#include <string>

namespace eui = engine::ui;

namespace {

// The reference canvas is 750 wide: the boxes match the help page and popup title the texts fit.
constexpr engine::Vector2 kPanel{660.0f, 560.0f};
constexpr engine::Vector2 kTitle{480.0f, 80.0f};
constexpr engine::Vector2 kBody{600.0f, 400.0f};

// Key caps read the same in every language; the table's lines say what each does, in order.
constexpr const char* kKeys[] = {
    "Left / Right, A / D, stick", "Shift + Left / Right", "Space, Enter, pad A",      "R / U, pad X / Back",
    "1 / 2, LB / RB / S, pad Y",  "Esc, pad B, Start",    "Tab, arrows, d-pad, Enter"};

eui::Text* Label(engine::Node* parent, const char* name, engine::Vector2 at, engine::Vector2 size, float font,
                 bool bold) {
    engine::Node* n = eui::CreateRectNode(parent, name, at, size);
    auto* t = n->AddBehaviour<eui::Text>();
    t->fontSize = font;
    t->minFontSize = 22.0f;
    t->fit = true;
    t->bold = bold;
    t->color = engine::Color::White();
    t->raycastTarget = false;
    return t;
}

}  // namespace

bool UIKeyHelp::Toggle(engine::Node* canvasRoot) {
    if (!canvasRoot) {
        return false;
    }
    if (engine::Node* shown = canvasRoot->Find(kName)) {
        shown->SetActive(!shown->activeSelf());
        // Moved to the last sibling so it is drawn over nodes added since it was made.
        shown->SetSiblingIndex(canvasRoot->childCount() - 1);
        return shown->activeSelf();
    }
    engine::Node* panel = eui::CreateRectNode(canvasRoot, kName, {}, kPanel);
    auto* back = panel->AddBehaviour<eui::Image>();
    back->color = engine::Color{0.05f, 0.07f, 0.16f, 0.92f};
    back->raycastTarget = false;  // a help card: play goes on under it
    Label(panel, "Title", {0.0f, 220.0f}, kTitle, 40.0f, true);
    eui::Text* body = Label(panel, "Text", {0.0f, -30.0f}, kBody, 28.0f, false);
    body->alignment = eui::TextAnchor::MiddleLeft;
    // Added after both labels, because OnEnable runs Refresh, which looks them up by name.
    panel->AddBehaviour<UIKeyHelp>();
    return true;
}

bool UIKeyHelp::Hide(engine::Node* canvasRoot) {
    engine::Node* shown = canvasRoot ? canvasRoot->Find(kName) : nullptr;
    if (!shown || !shown->activeSelf()) {
        return false;
    }
    shown->SetActive(false);
    return true;
}

void UIKeyHelp::Refresh() {
    const TranslateManager& tm = TranslateManager::Instance();
    if (engine::Node* t = node()->Find("Title")) {
        t->GetBehaviour<eui::Text>()->text = tm.GetTranslateText(kTitleKey) + " (F1, ?)";
    }
    if (engine::Node* t = node()->Find("Text")) {
        const std::string actions = tm.GetTranslateText(kTextKey);
        std::string text;
        std::size_t from = 0;
        // Line n of the text belongs to entry n of kKeys, so both must keep the same order. For
        // "Move\nRun", the first pass takes 0 to 4, "Move", and the second 5 to 8, "Run"; the
        // remaining keys get an empty description.
        for (const char* keys : kKeys) {
            // find returns npos on the last line, and min turns that into the end of the text.
            const std::size_t end = std::min(actions.find('\n', from), actions.size());
            text += std::string(text.empty() ? "" : "\n") + keys + ": " + actions.substr(from, end - from);
            // Steps over the line break but never past the end, where substr would throw.
            from = std::min(end + 1, actions.size());
        }
        t->GetBehaviour<eui::Text>()->text = text;
    }
}
