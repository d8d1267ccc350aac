#pragma once

#include "engine/render/TextCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A run of rich text: "<color=#E9CB23>gold</color>" and "<b>bold</b>" are understood.
struct TextRun {
    std::string text;
    Color color = Color::White();
    bool hasColor = false;
    bool bold = false;
};

// Splits text into lines of runs, reading the colour and bold tags. Returns false (and leaves
// `lines` empty) when the text has no tags, so plain text takes the simple path.
bool ParseRichText(std::string_view text, std::vector<std::vector<TextRun>>& lines);

// A text label in its node's rect. Sizes are canvas units; the label is rasterised at the screen's
// scale so it stays sharp.
class Text : public Graphic {
public:
    std::string text;
    std::string font = "GodoB";
    float fontSize = 28.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Wrap at the rect's width; off keeps each line whole (it may overflow the rect).
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Read the colour and bold tags (rich text is laid out line by line, without wrapping).
    bool richText = true;

    void SetText(std::string value) { text = std::move(value); }

    // Size the text takes on one line per paragraph (no wrapping), in canvas units.
    Vector2 PreferredSize() const;
    float preferredWidth() const { return PreferredSize().x; }
    // Height the text takes when wrapped at the rect's width (or unwrapped when wrap is off).
    float preferredHeight() const;

    void Draw(UiDrawContext& context, const Affine& world, float alpha) override;

private:
    TextStyle StyleAt(int pixelSize, int maxWidth) const;
    const std::vector<std::vector<TextRun>>& Runs() const;
    Vector2 MeasureRich(TextCache& cache, int pixelSize) const;
    void DrawRich(UiDrawContext& context, const Affine& world, float alpha, const Rect& r);

    mutable std::string m_parsedText;
    mutable bool m_parsed = false;
    mutable std::vector<std::vector<TextRun>> m_lines;
};

}  // namespace engine::ui
