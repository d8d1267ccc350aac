#include "engine/render/TextCache.h"

#include "engine/core/Log.h"
#include "engine/platform/detail/SdlRuntime.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/SurfaceBitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

enum class Script { Neutral, Latin, Cyrillic, Greek, Thai, Arabic, Han, Kana, Hangul };

Script Classify(std::uint32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF)) {
        // Digits count as Latin so numbers inside Arabic text keep their left-to-right order.
        return c == 0xD7 || c == 0xF7 ? Script::Neutral : Script::Latin;
    }
    if (c >= 0x0370 && c <= 0x03FF) {
        return Script::Greek;
    }
    if (c >= 0x0400 && c <= 0x052F) {
        return Script::Cyrillic;
    }
    if (c >= 0x0E00 && c <= 0x0E7F) {
        return Script::Thai;
    }
    if ((c >= 0x0600 && c <= 0x06FF && !(c >= 0x0660 && c <= 0x0669)) || (c >= 0x0750 && c <= 0x077F) ||
        (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
        return Script::Arabic;
    }
    if (c >= 0x0660 && c <= 0x0669) {
        return Script::Latin;  // Arabic-Indic digits also run left to right
    }
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) {
        return Script::Kana;
    }
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) {
        return Script::Hangul;
    }
    if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF65) ||
        (c >= 0x20000 && c <= 0x2FFFF)) {
        return Script::Han;
    }
    return Script::Neutral;
}

const char* ScriptTag(Script s) {
    switch (s) {
        case Script::Thai:
            return "Thai";
        case Script::Arabic:
            return "Arab";
        case Script::Han:
            return "Hani";
        case Script::Kana:
            return "Kana";
        case Script::Hangul:
            return "Hang";
        case Script::Cyrillic:
            return "Cyrl";
        case Script::Greek:
            return "Grek";
        default:
            return "Latn";
    }
}

// The face that covers a script when the style's own face does not.
const char* FallbackFamily(Script s) {
    switch (s) {
        case Script::Thai:
            return "Noto Sans Thai";
        case Script::Arabic:
            return "Noto Sans Arabic";
        case Script::Han:
            return "Noto Sans CJK SC";
        case Script::Kana:
            return "Noto Sans CJK JP";
        case Script::Hangul:
            return "Noto Sans CJK KR";
        default:
            return "Noto Sans";
    }
}

// CJK characters may break anywhere; other scripts break at spaces.
bool BreaksAnywhere(std::uint32_t c) {
    Script s = Classify(c);
    return s == Script::Han || s == Script::Kana;
}

struct CodePoint {
    std::uint32_t value;
    std::size_t offset;
    std::size_t length;
};

void DecodeUtf8(std::string_view s, std::vector<CodePoint>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        std::uint32_t c = 0xFFFD;
        if (len == 0 || i + len > s.size()) {
            len = 1;  // a broken byte becomes a replacement character
        } else if (len == 1) {
            c = b;
        } else {
            c = b & (0x7F >> len);
            bool ok = true;
            for (std::size_t k = 1; k < len; ++k) {
                const auto cb = static_cast<unsigned char>(s[i + k]);
                ok = ok && (cb & 0xC0) == 0x80;
                c = (c << 6) | (cb & 0x3F);
            }
            if (!ok) {
                c = 0xFFFD;
                len = 1;
            }
        }
        out.push_back({c, i, len});
        i += len;
    }
}

struct FaceId {
    std::string file;
    int index = 0;
    bool operator<(const FaceId& o) const { return file != o.file ? file < o.file : index < o.index; }
};

struct Run {
    std::string text;
    TTF_Font* font = nullptr;
    Script script = Script::Latin;
    int width = 0;
};

struct Line {
    std::vector<Run> runs;  // in visual order, left to right
    int width = 0;
    int ascent = 0;
    int height = 0;
};

struct Layout {
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
    int advance = 0;
    int baseline = 0;
};

}  // namespace

struct TextCache::Impl {
    RenderDevice* device = nullptr;
    bool ttfReady = false;
    bool fcReady = false;
    std::map<std::pair<std::string, bool>, FaceId> families;
    std::map<std::pair<FaceId, int>, TTF_Font*> fonts;
    std::vector<std::string> failed;

    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> images;
    std::unordered_map<std::string, Entry> measures;
    std::uint64_t frame = 0;
    std::vector<CodePoint> scratch;

    Impl() {
        detail::QuitSdlAtExit();
        ttfReady = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!ttfReady) {
            Log::Error(std::string("text: cannot start the font renderer: ") + TTF_GetError());
        }
        fcReady = FcInit() == FcTrue;
    }

    ~Impl() {
        CloseFonts();
        if (ttfReady) {
            TTF_Quit();
        }
        if (fcReady) {
            FcFini();
        }
    }

    void CloseFonts() {
        for (auto& [key, font] : fonts) {
            if (font) {
                TTF_CloseFont(font);
            }
        }
        fonts.clear();
    }

    // The game's names for its faces, then any installed family.
    static std::pair<std::string, bool> MapFamily(std::string_view family, bool bold) {
        if (family.empty() || family == "GodoB") {
            return {"Noto Sans CJK SC", true};
        }
        if (family == "Pridi-Regular") {
            return {"Noto Sans Thai", bold};
        }
        return {std::string(family), bold};
    }

    FaceId FindFace(const std::string& family, bool bold) {
        auto key = std::make_pair(family, bold);
        auto it = families.find(key);
        if (it != families.end()) {
            return it->second;
        }
        FaceId face;
        if (fcReady) {
            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            if (match) {
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                    face.file = reinterpret_cast<const char*>(file);
                }
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
                    face.index = index;
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        if (face.file.empty()) {
            Log::Warning("text: no font file for the family \"" + family + "\"");
        }
        families.emplace(key, face);
        return face;
    }

    TTF_Font* Font(const FaceId& face, int size) {
        if (!ttfReady || face.file.empty()) {
            return nullptr;
        }
        auto key = std::make_pair(face, size);
        auto it = fonts.find(key);
        if (it != fonts.end()) {
            return it->second;
        }
        TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
        if (!font && std::find(failed.begin(), failed.end(), face.file) == failed.end()) {
            failed.push_back(face.file);
            Log::Warning("text: cannot open " + face.file + ": " + TTF_GetError());
        }
        if (font) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        }
        fonts.emplace(key, font);
        return font;
    }

    static bool Covers(TTF_Font* font, std::span<const CodePoint> cps) {
        for (const CodePoint& c : cps) {
            if (c.value > ' ' && !TTF_GlyphIsProvided32(font, c.value)) {
                return false;
            }
        }
        return true;
    }

    static void Prepare(TTF_Font* font, Script script) {
        TTF_SetFontDirection(font, script == Script::Arabic ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, ScriptTag(script));
    }

    // One line of text: runs per script with a font each, in visual order.
    Line LayoutLine(std::string_view text, const TextStyle& style) {
        Line line;
        const auto [family, bold] = MapFamily(style.family, style.bold);
        const int size = std::clamp(style.pixelSize, 1, 512);
        TTF_Font* primary = Font(FindFace(family, bold), size);
        std::vector<CodePoint> cps;
        DecodeUtf8(text, cps);

        // Split at script changes; neutral characters stay with the run they follow (or lead).
        struct Span {
            std::size_t first, last;  // code point range [first, last)
            Script script;
        };
        std::vector<Span> spans;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            Script s = Classify(cps[i].value);
            if (spans.empty()) {
                spans.push_back({i, i + 1, s});
            } else if (s == Script::Neutral || s == spans.back().script) {
                spans.back().last = i + 1;
            } else if (spans.back().script == Script::Neutral) {
                spans.back().script = s;
                spans.back().last = i + 1;
            } else {
                spans.push_back({i, i + 1, s});
            }
        }
        bool rtlBase = false;
        for (const Span& sp : spans) {
            if (sp.script != Script::Neutral) {
                rtlBase = sp.script == Script::Arabic;
                break;
            }
        }
        // Spaces between runs of the two directions take the line's direction, so they stay between
        // the words they separate ("المستوى 12 النتيجة").
        auto isRtl = [](Script s) { return s == Script::Arabic; };
        for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
            if (isRtl(spans[i].script) == rtlBase || isRtl(spans[i + 1].script) != rtlBase) {
                continue;
            }
            while (spans[i].last - spans[i].first > 1 &&
                   Classify(cps[spans[i].last - 1].value) == Script::Neutral) {
                --spans[i].last;
                --spans[i + 1].first;
            }
        }
        auto addRun = [&](std::size_t first, std::size_t last, Script script, TTF_Font* font) {
            Run run;
            run.script = script;
            run.font = font;
            const std::size_t begin = cps[first].offset;
            const std::size_t end = cps[last - 1].offset + cps[last - 1].length;
            run.text.assign(text.substr(begin, end - begin));
            Prepare(run.font, run.script);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) {
                run.width = w;
            }
            line.width += run.width;
            line.ascent = std::max(line.ascent, TTF_FontAscent(run.font));
            line.height = std::max(line.height, TTF_FontHeight(run.font));
            line.runs.push_back(std::move(run));
        };
        for (const Span& sp : spans) {
            const Script script = sp.script == Script::Neutral ? Script::Latin : sp.script;
            std::span<const CodePoint> range(cps.data() + sp.first, sp.last - sp.first);
            TTF_Font* font = primary;
            if (!primary || !Covers(primary, range)) {
                TTF_Font* fallback = Font(FindFace(FallbackFamily(script), bold), size);
                // The face that has more of the run wins; what it lacks is split off below.
                auto coverage = [&](TTF_Font* f) {
                    return std::count_if(range.begin(), range.end(), [f](const CodePoint& c) {
                        return c.value <= ' ' || TTF_GlyphIsProvided32(f, c.value);
                    });
                };
                if (fallback && (!primary || coverage(fallback) > coverage(primary))) {
                    font = fallback;
                }
            }
            if (!font) {
                continue;
            }
            if (Covers(font, range)) {
                addRun(sp.first, sp.last, script, font);
                continue;
            }
            // The Thai and Arabic faces lack some punctuation ("+", "%", "/"): such marks take a
            // face that has them, in pieces of their own, instead of drawing as boxes.
            TTF_Font* marks = Font(FindFace(FallbackFamily(Script::Latin), bold), size);
            std::size_t pieceStart = sp.first;
            bool pieceCovered = true;
            for (std::size_t i = sp.first; i < sp.last; ++i) {
                const std::uint32_t c = cps[i].value;
                const bool covered =
                    c <= ' ' || TTF_GlyphIsProvided32(font, c) || !marks || !TTF_GlyphIsProvided32(marks, c);
                if (i == sp.first) {
                    pieceCovered = covered;
                } else if (covered != pieceCovered) {
                    addRun(pieceStart, i, pieceCovered ? script : Script::Latin, pieceCovered ? font : marks);
                    pieceStart = i;
                    pieceCovered = covered;
                }
            }
            addRun(pieceStart, sp.last, pieceCovered ? script : Script::Latin, pieceCovered ? font : marks);
        }
        if (rtlBase) {
            std::reverse(line.runs.begin(), line.runs.end());
        }
        if (line.runs.empty() && primary) {
            line.ascent = TTF_FontAscent(primary);
            line.height = TTF_FontHeight(primary);
        }
        return line;
    }

    // Greedy wrap of one paragraph at spaces (and anywhere between CJK characters).
    void WrapParagraph(std::string_view para, const TextStyle& style, std::vector<Line>& out) {
        if (style.maxWidth <= 0) {
            out.push_back(LayoutLine(para, style));
            return;
        }
        std::vector<CodePoint> cps;
        DecodeUtf8(para, cps);
        // Break opportunities: byte offsets where a new line may start.
        std::vector<std::size_t> breaks;
        for (std::size_t i = 1; i < cps.size(); ++i) {
            const bool afterSpace = cps[i - 1].value == ' ' && cps[i].value != ' ';
            if (afterSpace || BreaksAnywhere(cps[i].value) || BreaksAnywhere(cps[i - 1].value)) {
                breaks.push_back(cps[i].offset);
            }
        }
        breaks.push_back(para.size());
        auto trimmed = [&](std::size_t from, std::size_t to) {
            std::string_view s = para.substr(from, to - from);
            while (!s.empty() && s.back() == ' ') {
                s.remove_suffix(1);
            }
            return s;
        };
        const std::size_t before = out.size();
        constexpr std::size_t kNone = std::string_view::npos;
        std::size_t start = 0;
        std::size_t lastFit = kNone;
        for (int b = 0; b < static_cast<int>(breaks.size()); ++b) {
            const std::size_t end = breaks[b];
            if (LayoutLine(trimmed(start, end), style).width <= style.maxWidth) {
                lastFit = end;
                continue;
            }
            if (lastFit == kNone) {
                // One word wider than the box: it gets a line of its own.
                out.push_back(LayoutLine(trimmed(start, end), style));
                start = end;
                continue;
            }
            out.push_back(LayoutLine(trimmed(start, lastFit), style));
            start = lastFit;
            lastFit = kNone;
            --b;  // the same break again, now on the new line
        }
        if (start < para.size() || out.size() == before) {
            out.push_back(LayoutLine(trimmed(start, para.size()), style));
        }
    }

    Layout Lay(std::string_view text, const TextStyle& style) {
        Layout layout;
        std::size_t pos = 0;
        while (true) {
            const std::size_t nl = text.find('\n', pos);
            std::string_view para =
                text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
            if (!para.empty() && para.back() == '\r') {
                para.remove_suffix(1);
            }
            WrapParagraph(para, style, layout.lines);
            if (nl == std::string_view::npos) {
                break;
            }
            pos = nl + 1;
        }
        int lineHeight = 0;
        for (const Line& l : layout.lines) {
            layout.width = std::max(layout.width, l.width);
            lineHeight = std::max(lineHeight, l.height);
        }
        layout.advance = static_cast<int>(std::lround(lineHeight * std::max(0.1f, style.lineSpacing)));
        const int n = static_cast<int>(layout.lines.size());
        layout.height = n > 0 ? (n - 1) * layout.advance + layout.lines.back().height : 0;
        layout.baseline = n > 0 ? layout.lines.front().ascent : 0;
        return layout;
    }

    static void BlendAlpha(Bitmap& target, const Bitmap& glyphs, int ox, int oy) {
        for (int y = 0; y < glyphs.height; ++y) {
            const int ty = oy + y;
            if (ty < 0 || ty >= target.height) {
                continue;
            }
            for (int x = 0; x < glyphs.width; ++x) {
                const int tx = ox + x;
                if (tx < 0 || tx >= target.width) {
                    continue;
                }
                const std::uint8_t a =
                    glyphs.pixels[(static_cast<std::size_t>(y) * glyphs.width + x) * 4 + 3];
                std::uint8_t& d = target.pixels[(static_cast<std::size_t>(ty) * target.width + tx) * 4 + 3];
                d = static_cast<std::uint8_t>(a + d * (255 - a) / 255);
            }
        }
    }

    Bitmap Rasterise(const Layout& layout, const TextStyle& style) {
        Bitmap b;
        b.width = layout.width;
        b.height = layout.height;
        b.pixels.assign(static_cast<std::size_t>(b.width) * b.height * 4, 0);
        for (std::size_t i = 0; i < b.pixels.size(); i += 4) {
            b.pixels[i] = b.pixels[i + 1] = b.pixels[i + 2] = 255;  // white, tinted when drawn
        }
        int top = 0;
        for (const Line& line : layout.lines) {
            int x = style.align == TextAlign::Left    ? 0
                    : style.align == TextAlign::Right ? layout.width - line.width
                                                      : (layout.width - line.width) / 2;
            for (const Run& run : line.runs) {
                Prepare(run.font, run.script);
                SDL_Surface* s =
                    TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
                if (s) {
                    Bitmap glyphs = detail::SurfaceToBitmap(s);
                    SDL_FreeSurface(s);
                    BlendAlpha(b, glyphs, x, top + line.ascent - TTF_FontAscent(run.font));
                }
                x += run.width;
            }
            top += layout.advance;
        }
        return b;
    }

    static std::string Key(std::string_view text, const TextStyle& s) {
        std::string key;
        key.reserve(text.size() + s.family.size() + 32);
        key.append(s.family).push_back('\x1f');
        key.append(std::to_string(s.pixelSize)).push_back(s.bold ? 'b' : 'r');
        key.push_back(static_cast<char>('0' + static_cast<int>(s.align)));
        key.append(std::to_string(s.maxWidth)).push_back('/');
        key.append(std::to_string(static_cast<int>(std::lround(s.lineSpacing * 1000)))).push_back('\x1f');
        key.append(text);
        return key;
    }
};

TextCache& TextCache::Instance() {
    static TextCache cache;
    return cache;
}

TextCache::TextCache() : m_impl(std::make_unique<Impl>()) {}
TextCache::~TextCache() = default;

void TextCache::SetDevice(RenderDevice* device) {
    if (device != m_impl->device) {
        m_impl->images.clear();
        m_impl->device = device;
    }
}

Vector2 TextCache::Measure(std::string_view utf8, const TextStyle& style) {
    const std::string key = Impl::Key(utf8, style);
    auto it = m_impl->images.find(key);
    if (it != m_impl->images.end()) {
        it->second.lastUsed = m_impl->frame;
        return it->second.image.size;
    }
    auto& entry = m_impl->measures[key];
    if (entry.lastUsed == 0 && entry.image.lineCount == 0 && !utf8.empty()) {
        Layout layout = m_impl->Lay(utf8, style);
        entry.image.size = {static_cast<float>(layout.width), static_cast<float>(layout.height)};
        entry.image.lineCount = static_cast<int>(layout.lines.size());
        entry.image.baseline = static_cast<float>(layout.baseline);
    }
    entry.lastUsed = m_impl->frame + 1;  // 0 marks "not measured yet"
    return entry.image.size;
}

const TextImage& TextCache::Render(std::string_view utf8, const TextStyle& style) {
    const std::string key = Impl::Key(utf8, style);
    auto [it, added] = m_impl->images.try_emplace(key);
    Impl::Entry& entry = it->second;
    entry.lastUsed = m_impl->frame;
    entry.image.color = style.color;
    if (!added) {
        return entry.image;
    }
    if (utf8.empty()) {
        return entry.image;
    }
    Layout layout = m_impl->Lay(utf8, style);
    entry.image.size = {static_cast<float>(layout.width), static_cast<float>(layout.height)};
    entry.image.lineCount = static_cast<int>(layout.lines.size());
    entry.image.baseline = static_cast<float>(layout.baseline);
    RenderDevice* device = m_impl->device;
    if (device && layout.width > 0 && layout.height > 0) {
        if (device->HasPixels()) {
            entry.image.texture = device->CreateTexture(m_impl->Rasterise(layout, style), entry.image.size);
        } else {
            Bitmap sizeOnly;
            sizeOnly.width = layout.width;
            sizeOnly.height = layout.height;
            entry.image.texture = device->CreateTexture(sizeOnly, entry.image.size);
        }
    }
    return entry.image;
}

void TextCache::EndFrame(int keepFrames) {
    ++m_impl->frame;
    const std::uint64_t keep = static_cast<std::uint64_t>(std::max(1, keepFrames));
    if (m_impl->frame % 30 != 0) {
        return;  // sweeping every frame would cost more than the memory it frees
    }
    auto sweep = [&](auto& map, std::uint64_t bias) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.lastUsed + keep + bias < m_impl->frame) {
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(m_impl->images, 0);
    sweep(m_impl->measures, 1);
}

void TextCache::Clear() {
    m_impl->images.clear();
    m_impl->measures.clear();
}

int TextCache::cachedCount() const {
    return static_cast<int>(m_impl->images.size());
}

std::string TextCache::FontFileFor(std::string_view family, bool bold) {
    auto [name, b] = Impl::MapFamily(family, bold);
    return Instance().m_impl->FindFace(name, b).file;
}

}  // namespace engine
