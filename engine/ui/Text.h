#pragma once

#include "engine/render/TextCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class CharacterRun;
}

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
// scale so it stays sharp. Left and right in `alignment` are the start and the end of the text: a
// right-to-left text (Arabic) mirrors them.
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
    // Read the colour and bold tags; tagged text wraps like any other and keeps its colours.
    bool richText = true;
    // Fit the rect. When the text does not fit at `fontSize`, in this order: shrink it, one line per
    // paragraph, down to `minFontSize`; then (with `wrap` on) wrap it at the largest size from
    // `fontSize` down to that floor that fits; then, at the floor, end the last line that fits with
    // "…". Off: the text keeps `fontSize` and may spill out of the rect.
    bool fit = false;
    float minFontSize = 18.0f;
    // One line drawn from one cached block per character (see CharacterRun): for a counter that
    // changes often, so no new value is laid out. Text with tags takes the whole-text path; fitting
    // only shrinks the line.
    bool perCharacter = false;

    void SetText(std::string value) { text = std::move(value); }

    // Size the text takes on one line per paragraph (no wrapping, no fitting), in canvas units.
    Vector2 PreferredSize() const;
    float preferredWidth() const { return PreferredSize().x; }
    // Height the text takes when wrapped at the rect's width (or unwrapped when wrap is off).
    float preferredHeight() const;

    // The style the label is drawn with at a scale (screen pixels per canvas unit), fitting included.
    TextStyle DrawStyle(float canvasScale) const;

    Text();
    ~Text() override;

    void Draw(UiDrawContext& context, const Affine& world, float alpha) override;

private:
    bool DrawsPerCharacter() const;
    int RunPixelSize(TextCache& cache, float scale, Vector2 rectSize) const;
    void DrawRun(UiDrawContext& ctx, const Affine& world, const Rect& r, float alpha);
    TextStyle StyleAt(int pixelSize, int maxWidth) const;
    TextStyle FitStyle(TextCache& cache, float scale, Vector2 rectSize) const;

    // Everything the drawn block depends on; the block is reused while it stays the same.
    struct Inputs {
        std::string text;
        std::string font;
        float fontSize = 0.0f;
        float minFontSize = 0.0f;
        float lineSpacing = 0.0f;
        bool bold = false;
        bool wrap = false;
        bool richText = false;
        bool fit = false;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        Vector2 rectSize;
        float scale = 0.0f;
        Color rgb;  // only a block with colour tags has the label's colour in its pixels
    };
    // Compared field by field: building an Inputs to compare would copy the strings every frame.
    bool SameInputs(const Rect& r, float scale) const;
    void StoreInputs(const Rect& r, float scale);

    Inputs m_inputs;
    const TextImage* m_image = nullptr;
    const TextCache* m_cache = nullptr;
    std::uint64_t m_generation = 0;
    std::unique_ptr<CharacterRun> m_run;  // perCharacter: made on the first draw
};

}  // namespace engine::ui
