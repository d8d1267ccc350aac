#include "ui/TextFit.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace eui = engine::ui;

namespace {

// Widest piece that wrapping cannot break: a word, or a line without spaces.
float WidestUnbreakable(const eui::Text& label) {
    eui::Text probe;  // measures only; never attached to a node
    probe.font = label.font;
    probe.fontSize = label.fontSize;
    probe.bold = label.bold;
    probe.richText = false;
    float widest = 0.0f;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) {
            probe.text = word;
            widest = std::max(widest, probe.PreferredSize().x);
            word.clear();
        }
    };
    for (char c : label.text) {
        if (c == ' ' || c == '\n') {
            flush();
        } else {
            word.push_back(c);
        }
    }
    flush();
    return widest;
}

}  // namespace

namespace TextFit {

bool Fits(const eui::Text& label) {
    const eui::RectTransform* rect = label.rectTransform();
    if (!rect || label.text.empty()) {
        return true;
    }
    const engine::Vector2 box = rect->size();
    const engine::Vector2 line = label.PreferredSize();
    // Rich text is laid out line by line without wrapping.
    const bool rich = label.richText && label.text.find('<') != std::string::npos;
    if (!label.wrap || rich) {
        return line.x <= box.x && line.y <= box.y;
    }
    return WidestUnbreakable(label) <= box.x && label.preferredHeight() <= box.y;
}

void Fit(eui::Text& label, float maxSize, float minSize) {
    label.fontSize = maxSize;
    while (label.fontSize > minSize && !Fits(label)) {
        label.fontSize = std::max(minSize, label.fontSize - 2.0f);
    }
}

}  // namespace TextFit
