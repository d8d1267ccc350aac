/*
 * Chooses a size and style for a label, has the text rasterised and draws it aligned in its rect.
 * Layout and fitting work in screen pixels, the rect in canvas units, so sizes are multiplied by
 * the canvas scale on the way in and divided by it before drawing. Draw takes one of two paths: a
 * run of separate character blocks, or one block from the text cache, which the label holds on to
 * and draws again until its inputs or the cache's generation change.
 */
#include "engine/ui/Text.h"

#include "engine/render/CharacterRun.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RichText.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

TextAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

// 0 top, 0.5 middle, 1 bottom.
float VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0.0f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

// Where the block sits across the rect: 0 left, 1 right; a right-to-left text starts at the right.
float HorizontalFraction(TextAlign a, bool rightToLeft) {
    if (a == TextAlign::Center) {
        return 0.5f;
    }
    // The inequality swaps sides for right-to-left text: Left gives 0 normally and 1 when
    // reversed, Right gives 1 and then 0.
    return (a == TextAlign::Left) != rightToLeft ? 0.0f : 1.0f;
}

// Draws a rasterised block with its top left at a local point, `size` in canvas units.
void DrawBlock(UiDrawContext& ctx, const Affine& world, const TextImage& img, Vector2 topLeft, Vector2 size,
               Color tint) {
    if (!img.texture) {
        return;
    }
    Vector2 tl = topLeft;
    // Local y points up, so the bottom edge is the top minus the height.
    Vector2 br{topLeft.x + size.x, topLeft.y - size.y};
    ctx.device.DrawQuad(img.texture.get(),
                        {ctx.ToScreen(world, tl), ctx.ToScreen(world, {br.x, tl.y}), ctx.ToScreen(world, br),
                         ctx.ToScreen(world, {tl.x, br.y})},
                        {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, tint);
}

// The largest size in [low, high] for which `fits` holds, or 0 (fits is taken to fall with size).
template <class F>
int LargestFitting(int low, int high, F&& fits) {
    // Stays 0 when not even the lowest size fits; callers start at 1 or more, so 0 cannot be
    // mistaken for a size. For 10 to 20 with 13 the largest that fits, it tries 15, 12, 13 and 14
    // and returns 13.
    int best = 0;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (fits(mid)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

}  // namespace

bool ParseRichText(std::string_view s, std::vector<std::vector<TextRun>>& lines) {
    // Cleared before parsing, so a failed parse leaves no lines behind.
    lines.clear();
    std::string plain;
    std::vector<RichSpan> spans;
    if (!ParseRichSpans(s, plain, spans)) {
        return false;
    }
    // The first line exists before any span is read, so a successful parse yields at least one
    // line, even for empty text.
    lines.emplace_back();
    for (const RichSpan& span : spans) {
        std::string_view rest = std::string_view(plain).substr(span.begin, span.end - span.begin);
        while (true) {
            const std::size_t nl = rest.find('\n');
            // Without a newline nl is npos and the part is all that remains.
            const std::string_view part = rest.substr(0, nl);
            if (!part.empty()) {
                lines.back().push_back({std::string(part), span.color, span.hasColor, span.bold});
            }
            if (nl == std::string_view::npos) {
                break;
            }
            // Opened for each newline, so "a\n\nb" gives three lines with the middle one empty.
            // The next span goes on in the last line, which can therefore hold runs from several
            // spans.
            lines.emplace_back();
            rest.remove_prefix(nl + 1);
        }
    }
    return true;
}

TextStyle Text::StyleAt(int pixelSize, int maxWidth) const {
    TextStyle st;
    st.family = font;
    st.pixelSize = std::max(1, pixelSize);
    // Alpha is left at 1 here and applied as a tint when drawing, so fading a label needs no new
    // image.
    st.color = {color.r, color.g, color.b, 1.0f};
    st.bold = bold;
    st.align = HorizontalOf(alignment);
    st.maxWidth = std::max(0, maxWidth);
    st.lineSpacing = lineSpacing;
    st.richText = richText;
    return st;
}

Vector2 Text::PreferredSize() const {
    if (text.empty()) {
        return {};
    }
    // Measured at scale 1, so the pixels returned are canvas units.
    const int px = static_cast<int>(std::lround(fontSize));
    return TextCache::Instance().Measure(text, StyleAt(px, 0));
}

float Text::preferredHeight() const {
    if (text.empty()) {
        return 0.0f;
    }
    if (!wrap) {
        return PreferredSize().y;
    }
    const int px = static_cast<int>(std::lround(fontSize));
    const int width = static_cast<int>(std::floor(rectTransform()->size().x));
    // The width is kept at 1 or more because 0 stands for no wrapping.
    return TextCache::Instance().Measure(text, StyleAt(px, std::max(1, width))).y;
}

TextStyle Text::FitStyle(TextCache& cache, float scale, Vector2 rectSize) const {
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // Rounded down so that the text stays inside the rect: a width of 100.5 at scale 1.5 is 150.75
    // and gives 150 pixels.
    const int width = std::max(1, static_cast<int>(std::floor(rectSize.x * scale)));
    if (!fit) {
        return StyleAt(px, wrap ? width : 0);
    }
    const float height = rectSize.y * scale;
    // Capped at px so the search range is not reversed when minFontSize is above fontSize.
    const int floorPx = std::clamp(static_cast<int>(std::lround(minFontSize * scale)), 1, px);
    auto fits = [&](const TextStyle& st) {
        const Vector2 size = cache.Measure(text, st);
        return size.x <= static_cast<float>(width) && size.y <= height;
    };
    // 1. Smaller, one line per paragraph.
    if (const int size = LargestFitting(floorPx, px, [&](int s) { return fits(StyleAt(s, 0)); })) {
        return StyleAt(size, 0);
    }
    // 2. Wrapped, as large as still fits.
    if (wrap) {
        if (const int size = LargestFitting(floorPx, px, [&](int s) { return fits(StyleAt(s, width)); })) {
            return StyleAt(size, width);
        }
    }
    // 3. At the floor, as many lines as the rect holds, the last cut with "…".
    // Without wrapping a text keeps to one line per paragraph.
    TextStyle st = StyleAt(floorPx, width);
    st.maxLines = wrap ? cache.MeasureBlock(text, st).lineCount
                       : static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    st.maxLines = std::max(1, st.maxLines);
    // Drops one line at a time until the height fits: five lines in a rect with room for three end
    // at three. The last remaining line is kept even when it is too tall.
    while (st.maxLines > 1 && cache.Measure(text, st).y > height) {
        --st.maxLines;
    }
    return st;
}

TextStyle Text::DrawStyle(float canvasScale) const {
    return FitStyle(TextCache::Instance(), canvasScale, rectTransform()->rect().size());
}

bool Text::SameInputs(const Rect& r, float scale) const {
    // Reads m_image, so it may be called only once an image is held; Draw tests that first. The
    // text colour counts only for an image that carries its own colours, since others take it from
    // the tint, and alpha is not compared at all.
    const Inputs& in = m_inputs;
    return in.text == text && in.font == font && in.fontSize == fontSize && in.minFontSize == minFontSize &&
           in.lineSpacing == lineSpacing && in.bold == bold && in.wrap == wrap && in.richText == richText &&
           in.fit == fit && in.alignment == alignment && in.rectSize == r.size() && in.scale == scale &&
           (!m_image->coloured || in.rgb == Color{color.r, color.g, color.b, 1.0f});
}

void Text::StoreInputs(const Rect& r, float scale) {
    m_inputs.text = text;
    m_inputs.font = font;
    m_inputs.fontSize = fontSize;
    m_inputs.minFontSize = minFontSize;
    m_inputs.lineSpacing = lineSpacing;
    m_inputs.bold = bold;
    m_inputs.wrap = wrap;
    m_inputs.richText = richText;
    m_inputs.fit = fit;
    m_inputs.alignment = alignment;
    m_inputs.rectSize = r.size();
    m_inputs.scale = scale;
    m_inputs.rgb = {color.r, color.g, color.b, 1.0f};
}

Text::Text() = default;
Text::~Text() = default;

bool Text::DrawsPerCharacter() const {
    // In rich text a single '<' is enough to choose the block path, whether or not it begins a
    // valid tag.
    return perCharacter && !(richText && text.find('<') != std::string::npos);
}

int Text::RunPixelSize(TextCache& cache, float scale, Vector2 rectSize) const {
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    if (!fit) {
        return px;
    }
    const auto fits = [&](int s) {
        const Vector2 size = CharacterRun::Measure(cache, text, StyleAt(s, 0));
        return size.x <= std::floor(rectSize.x * scale) && size.y <= rectSize.y * scale;
    };
    if (fits(px)) {
        return px;  // the usual case: one measure at a size already in use
    }
    const int floorPx = std::clamp(static_cast<int>(std::lround(minFontSize * scale)), 1, px);
    const int size = LargestFitting(floorPx, px, fits);
    // When even the floor size does not fit, it is used anyway and the run extends past the rect,
    // as this path neither wraps nor cuts.
    return size > 0 ? size : floorPx;
}

void Text::DrawRun(UiDrawContext& ctx, const Affine& world, const Rect& r, float a) {
    if (!m_run) {
        m_run = std::make_unique<CharacterRun>();
    }
    const float scale = ctx.canvasScale;
    if (!m_run->Update(ctx.text, text, StyleAt(RunPixelSize(ctx.text, scale, r.size()), 0))) {
        return;
    }
    const Vector2 size = m_run->size() / scale;
    // A run is placed as left-to-right text, so Left always means the rect's left edge here.
    const float hx = HorizontalFraction(HorizontalOf(alignment), false);
    const float vy = VerticalOf(alignment);
    // The fractions share out the free space: a text 80 wide centred in a rect of 200 starts (200
    // - 80) * 0.5 = 60 from the left. Text larger than the rect makes this negative and sticks out
    // evenly when centred.
    const Vector2 topLeft{r.min.x + (r.size().x - size.x) * hx, r.max.y - (r.size().y - size.y) * vy};
    const Color tint{color.r, color.g, color.b, a};
    for (std::size_t k = 0; k < m_run->count(); ++k) {
        const TextImage& block = m_run->block(k);
        DrawBlock(ctx, world, block, {topLeft.x + m_run->offset(k) / scale, topLeft.y}, block.size / scale,
                  tint);
    }
}

void Text::Draw(UiDrawContext& ctx, const Affine& world, float alpha) {
    const float a = color.a * alpha;
    // Returning on a scale of zero also protects the divisions by it further on.
    if (text.empty() || a <= 0.0f || ctx.canvasScale <= 0.0f) {
        return;
    }
    const Rect r = rectTransform()->rect();
    if (DrawsPerCharacter()) {
        DrawRun(ctx, world, r, a);
        return;
    }
    const float scale = ctx.canvasScale;
    // An unchanged label draws its block again without laying out, fitting or even a lookup.
    // (The generation is checked first: a block the cache dropped must not be read.)
    if (!m_image || m_cache != &ctx.text || m_generation != ctx.text.generation() || !SameInputs(r, scale) ||
        !ctx.text.Keep(*m_image, m_generation)) {
        // Keeps a pointer to the image Render returns by reference, which is why the cache and its
        // generation are stored beside it and compared before the next use.
        m_image = &ctx.text.Render(text, FitStyle(ctx.text, scale, r.size()));
        m_cache = &ctx.text;
        // Read after Render, so a change of generation during that call is already counted and
        // does not force another render next time.
        m_generation = ctx.text.generation();
        StoreInputs(r, scale);
    }
    const TextImage& img = *m_image;
    const Vector2 size = img.size / scale;
    const float hx = HorizontalFraction(HorizontalOf(alignment), img.rightToLeft);
    const float vy = VerticalOf(alignment);
    const Vector2 topLeft{r.min.x + (r.size().x - size.x) * hx, r.max.y - (r.size().y - size.y) * vy};
    // A coloured image already holds its colours, so a white tint leaves them as they are and only
    // the alpha applies.
    const Color tint = img.coloured ? Color{1, 1, 1, a} : Color{color.r, color.g, color.b, a};
    DrawBlock(ctx, world, img, topLeft, size, tint);
}

}  // namespace engine::ui
