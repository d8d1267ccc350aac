#include "engine/ui/Text.h"

#include "engine/render/RenderDevice.h"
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

float HorizontalFraction(TextAlign a) {
    return a == TextAlign::Left ? 0.0f : (a == TextAlign::Right ? 1.0f : 0.5f);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ParseHexColor(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) {
        return false;
    }
    if (s[0] != '#') {
        return false;
    }
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        int hi = HexDigit(s[1 + k * 2]), lo = HexDigit(s[2 + k * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// Draws a rasterised block with its top left at a local point, `size` in canvas units.
void DrawBlock(UiDrawContext& ctx, const Affine& world, const TextImage& img, Vector2 topLeft, Vector2 size,
               float alpha) {
    if (!img.texture) {
        return;
    }
    Vector2 tl = topLeft;
    Vector2 br{topLeft.x + size.x, topLeft.y - size.y};
    ctx.device.DrawQuad(img.texture.get(),
                        {ctx.ToScreen(world, tl), ctx.ToScreen(world, {br.x, tl.y}), ctx.ToScreen(world, br),
                         ctx.ToScreen(world, {tl.x, br.y})},
                        {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                        Color{img.color.r, img.color.g, img.color.b, alpha});
}

}  // namespace

bool ParseRichText(std::string_view s, std::vector<std::vector<TextRun>>& lines) {
    lines.clear();
    if (s.find('<') == std::string_view::npos) {
        return false;
    }
    std::vector<Color> colors;
    int boldDepth = 0;
    bool anyTag = false;
    lines.emplace_back();
    TextRun run;
    auto flush = [&] {
        if (!run.text.empty()) {
            lines.back().push_back(run);
        }
        run.text.clear();
        run.hasColor = !colors.empty();
        run.color = colors.empty() ? Color::White() : colors.back();
        run.bold = boldDepth > 0;
    };
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '\n') {
            flush();
            lines.emplace_back();
            ++i;
            continue;
        }
        if (c == '<') {
            std::size_t end = s.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, end - i - 1);
                Color col;
                bool known = true;
                if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), col)) {
                    flush();
                    colors.push_back(col);
                } else if (tag == "/color") {
                    flush();
                    if (!colors.empty()) {
                        colors.pop_back();
                    }
                } else if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush();
                    boldDepth = std::max(0, boldDepth - 1);
                } else {
                    known = false;
                }
                if (known) {
                    anyTag = true;
                    run.hasColor = !colors.empty();
                    run.color = colors.empty() ? Color::White() : colors.back();
                    run.bold = boldDepth > 0;
                    i = end + 1;
                    continue;
                }
            }
        }
        run.text.push_back(c);
        ++i;
    }
    flush();
    if (!anyTag) {
        lines.clear();
        return false;
    }
    return true;
}

TextStyle Text::StyleAt(int pixelSize, int maxWidth) const {
    TextStyle st;
    st.family = font;
    st.pixelSize = std::max(1, pixelSize);
    st.color = {color.r, color.g, color.b, 1.0f};
    st.bold = bold;
    st.align = HorizontalOf(alignment);
    st.maxWidth = std::max(0, maxWidth);
    st.lineSpacing = lineSpacing;
    return st;
}

const std::vector<std::vector<TextRun>>& Text::Runs() const {
    if (!m_parsed || m_parsedText != text) {
        m_parsedText = text;
        m_parsed = true;
        if (!richText || !ParseRichText(text, m_lines)) {
            m_lines.clear();
        }
    }
    return m_lines;
}

Vector2 Text::MeasureRich(TextCache& cache, int pixelSize) const {
    const auto& lines = Runs();
    TextStyle st = StyleAt(pixelSize, 0);
    const float lineHeight = cache.Measure("Ag", st).y;
    Vector2 total;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float w = 0.0f, h = lineHeight;
        for (const TextRun& run : lines[k]) {
            TextStyle rs = st;
            rs.bold = bold || run.bold;
            Vector2 m = cache.Measure(run.text, rs);
            w += m.x;
            h = std::max(h, m.y);
        }
        total.x = std::max(total.x, w);
        total.y += k + 1 < lines.size() ? h * lineSpacing : h;
    }
    return total;
}

Vector2 Text::PreferredSize() const {
    if (text.empty()) {
        return {};
    }
    TextCache& cache = TextCache::Instance();
    const int px = static_cast<int>(std::lround(fontSize));
    if (!Runs().empty()) {
        return MeasureRich(cache, px);
    }
    return cache.Measure(text, StyleAt(px, 0));
}

float Text::preferredHeight() const {
    if (text.empty()) {
        return 0.0f;
    }
    if (!wrap || !Runs().empty()) {
        return PreferredSize().y;
    }
    const int px = static_cast<int>(std::lround(fontSize));
    const int width = static_cast<int>(std::floor(rectTransform()->size().x));
    return TextCache::Instance().Measure(text, StyleAt(px, std::max(1, width))).y;
}

void Text::Draw(UiDrawContext& ctx, const Affine& world, float alpha) {
    const float a = color.a * alpha;
    if (text.empty() || a <= 0.0f || ctx.canvasScale <= 0.0f) {
        return;
    }
    Rect r = rectTransform()->rect();
    if (!Runs().empty()) {
        DrawRich(ctx, world, a, r);
        return;
    }
    const float scale = ctx.canvasScale;
    const int px = static_cast<int>(std::lround(fontSize * scale));
    const int maxWidth = wrap ? static_cast<int>(std::floor(r.size().x * scale)) : 0;
    const TextImage& img = ctx.text.Render(text, StyleAt(px, wrap ? std::max(1, maxWidth) : 0));
    Vector2 size = img.size / scale;
    const float hx = HorizontalFraction(HorizontalOf(alignment));
    const float vy = VerticalOf(alignment);
    Vector2 topLeft{r.min.x + (r.size().x - size.x) * hx, r.max.y - (r.size().y - size.y) * vy};
    DrawBlock(ctx, world, img, topLeft, size, a);
}

void Text::DrawRich(UiDrawContext& ctx, const Affine& world, float alpha, const Rect& r) {
    const float scale = ctx.canvasScale;
    const int px = static_cast<int>(std::lround(fontSize * scale));
    TextStyle st = StyleAt(px, 0);
    st.align = TextAlign::Left;
    Vector2 block = MeasureRich(ctx.text, px) / scale;
    const float lineHeight = ctx.text.Measure("Ag", st).y / scale;
    const float hx = HorizontalFraction(HorizontalOf(alignment));
    const float vy = VerticalOf(alignment);
    float y = r.max.y - (r.size().y - block.y) * vy;
    for (const auto& line : m_lines) {
        float w = 0.0f, h = lineHeight;
        for (const TextRun& run : line) {
            TextStyle rs = st;
            rs.bold = bold || run.bold;
            Vector2 m = ctx.text.Measure(run.text, rs) / scale;
            w += m.x;
            h = std::max(h, m.y);
        }
        float x = r.min.x + (r.size().x - w) * hx;
        for (const TextRun& run : line) {
            TextStyle rs = st;
            rs.bold = bold || run.bold;
            if (run.hasColor) {
                rs.color = {run.color.r, run.color.g, run.color.b, 1.0f};
            }
            const TextImage& img = ctx.text.Render(run.text, rs);
            Vector2 size = img.size / scale;
            float runAlpha = alpha * (run.hasColor ? run.color.a : 1.0f);
            DrawBlock(ctx, world, img, {x, y}, size, runAlpha);
            x += size.x;
        }
        y -= h * lineSpacing;
    }
}

}  // namespace engine::ui
