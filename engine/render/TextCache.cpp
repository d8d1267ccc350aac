/*
 * Lays out text blocks with SDL_ttf, turns them into textures and keeps both under a key made of
 * the text and its style. Layout goes from paragraphs to items of one face, then to wrapped line
 * ranges, then to lines of placed pieces. Measuring and rendering share one entry per key: the
 * layout is made on first use and given up when the block is rendered. A frame counter ages the
 * entries, and a generation number tells holders of rendered blocks when their references may have
 * died.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"
#include "engine/platform/FontFiles.h"
#include "engine/platform/detail/SdlRuntime.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RichText.h"
#include "engine/render/detail/Bidi.h"
#include "engine/render/detail/LineBreaks.h"
#include "engine/render/detail/SurfaceBitmap.h"
#include "engine/render/detail/TextScript.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

using detail::Classify;
using detail::Script;

constexpr char32_t kEllipsis = 0x2026;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct FaceId {
    std::string file;
    int index = 0;
    bool operator<(const FaceId& o) const { return file != o.file ? file < o.file : index < o.index; }
};

// Decides what is trimmed from line ends; the no-break space U+00A0 and the ideographic space
// U+3000 count too.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0;
}

// Characters up to the space and format controls draw nothing, so a face that lacks them neither
// triggers a fallback nor counts as missing a glyph.
bool NeedsGlyph(char32_t c) {
    return c > ' ' && !detail::IsFormatControl(c);
}

// A stretch of one paragraph drawn with one face, in one direction and one look; logical order.
struct Item {
    std::size_t first = 0;  // code points [first, last) of the paragraph
    std::size_t last = 0;
    TTF_Font* font = nullptr;
    Script script = Script::Latin;
    // Bidi level: an odd one runs right to left.
    std::uint8_t level = 0;
    std::size_t look = 0;  // index of the rich-text span
};

// One newline-separated part of the block. The per-character arrays run parallel to the code
// points, and the view points into the text given to Lay or into its copy without tags, so a
// paragraph must not outlive that call.
struct Paragraph {
    std::string_view utf8;     // the paragraph's plain text
    std::size_t byteBase = 0;  // its byte offset in the block's plain text
    std::size_t base = 0;      // index of its first code point in the block's plain text
    std::u32string cps;
    std::vector<std::size_t> offsets;  // byte offset of each code point, then the size
    std::vector<std::uint8_t> levels;
    // Filled only when the style sets a width or a line limit. A nonzero entry allows a break
    // after that code point.
    std::vector<char> breaks;
    std::vector<std::size_t> lookOf;  // rich-text span of each code point
    std::vector<Item> items;
    bool rtl = false;
};

// Part of one item on one line.
struct Piece {
    std::string text;  // UTF-8, logical order
    TTF_Font* font = nullptr;
    Script script = Script::Latin;
    bool rtl = false;
    std::uint8_t level = 0;
    int width = 0;
    int x = 0;  // left edge inside the line
    Color color = Color::White();
    int first = 0;  // code points of the block's plain text
    int last = 0;
    // Code points that need a glyph the piece's face does not have.
    int missing = 0;
    bool ellipsis = false;
};

struct Line {
    std::vector<Piece> pieces;  // left to right
    int width = 0;
    int ascent = 0;
    int height = 0;
    bool rtl = false;
    int first = 0;
    int last = 0;
};

struct Layout {
    std::vector<Line> lines;
    std::u32string plain;
    int width = 0;
    int height = 0;
    // Distance from the top of one line to the top of the next, the same for all lines of the
    // block.
    int advance = 0;
    int baseline = 0;
    bool rtl = false;
    bool ellipsised = false;
    bool coloured = false;
    int missing = 0;
};

// A line before it is built: code points [start, end) of one paragraph.
struct LineRange {
    std::size_t paragraph = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    bool ellipsis = false;
};

// Left and right stand for the start and end of reading: a left-aligned style puts a right-to-left
// line at the right edge.
TextAlign Mirrored(TextAlign a, bool rtl) {
    if (!rtl || a == TextAlign::Center) {
        return a;
    }
    return a == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

}  // namespace

struct TextCache::Impl {
    RenderDevice* device = nullptr;
    bool ttfReady = false;
    bool fcReady = false;
    // Failed searches are kept too, as a face with an empty file name, so each family and weight
    // is searched and reported once.
    std::map<std::pair<std::string, bool>, FaceId> families;
    // Holds null for a face that could not be opened at that size, so the open is not tried again.
    std::map<std::pair<FaceId, int>, TTF_Font*> fonts;
    // Files already reported as impossible to open; without it the same warning would come once
    // for each size.
    std::vector<std::string> failed;

    // A block: measured (layout kept until it is rasterised) or rendered.
    struct Entry : TextImage {
        std::unique_ptr<Layout> layout;
        std::uint64_t lastUsed = 0;
        // Kept apart from the layout pointer, which is null both for empty text and for a block
        // already rendered.
        bool laidOut = false;
        // Set by the first Render even when no texture came of it, so the attempt is not repeated
        // while the entry lives.
        bool rendered = false;
    };
    // An unordered_map does not move its elements when it grows, so references handed out stay
    // good until their own entry is erased.
    std::unordered_map<std::string, Entry> entries;
    std::string keyBuffer;
    std::uint64_t frame = 0;
    // Goes up when rendered blocks have been dropped. A holder must pass its remembered number to
    // Keep before it uses its reference again.
    std::uint64_t generation = 1;
    int renderedCount = 0;
    std::string scratch;

    Impl() {
        detail::QuitSdlAtExit();
        ttfReady = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!ttfReady) {
            Log::Error(std::string("text: cannot start the font renderer: ") + TTF_GetError());
        }
        fcReady = FontFiles::Open();
    }

    // The fonts have to be closed before TTF_Quit shuts the library down.
    ~Impl() {
        entries.clear();
        CloseFonts();
        if (ttfReady) {
            TTF_Quit();
        }
        if (fcReady) {
            FontFiles::Close();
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
        // These two names are bold whatever the flag says; the caller must use the returned
        // weight, not the one it asked for.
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
            const FontFiles::Face found = FontFiles::Find(family, bold);
            face.file = found.file;
            face.index = found.index;
        }
        if (face.file.empty()) {
            Log::Warning("text: no font file for the family \"" + family + "\"");
        }
        families.emplace(key, face);
        return face;
    }

    // Returns null when the library did not start, the family has no file or the file cannot be
    // opened. Callers carry on with a null font: the text then has no width and its glyphs count
    // as missing.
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

    TTF_Font* FamilyFont(std::string_view family, bool bold, int size) {
        const auto [name, b] = MapFamily(family, bold);
        return Font(FindFace(name, b), size);
    }

    // Does not go through MapFamily, so the caller passes a weight that has already been mapped.
    TTF_Font* FallbackFont(Script script, bool bold, int size) {
        return Font(FindFace(detail::FallbackFamily(script), bold), size);
    }

    // The font must not be null; callers test that first. An empty range counts as covered.
    static bool Covers(TTF_Font* font, std::u32string_view cps) {
        return std::all_of(cps.begin(), cps.end(),
                           [font](char32_t c) { return !NeedsGlyph(c) || TTF_GlyphIsProvided32(font, c); });
    }

    // Direction and script are state on a font object that many pieces share. They are set before
    // each measurement and each drawing, or a Latin piece could be shaped with what an Arabic one
    // left behind.
    static void Prepare(TTF_Font* font, Script script, bool rtl) {
        TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, detail::ScriptTag(script));
    }

    // Gives 0 for a null font, empty text or a failed measurement, so such a piece takes no room
    // in its line.
    static int Width(TTF_Font* font, Script script, bool rtl, const std::string& utf8) {
        if (!font || utf8.empty()) {
            return 0;
        }
        Prepare(font, script, rtl);
        int w = 0, h = 0;
        return TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0 ? w : 0;
    }

    // Items of one stretch of one level and one look: split at script changes (neutral characters
    // stay with the script they follow, or lead), each with the face that has its glyphs.
    void AddItems(Paragraph& p, std::size_t first, std::size_t last, std::uint8_t level, std::size_t look,
                  const TextStyle& style, bool bold) {
        // Keeps the size within 1 to 512: a style asking for 0 opens the face at 1, one asking for
        // 2000 at 512. The other places that open faces clamp the same way, so they find the same
        // cached font.
        const int size = std::clamp(style.pixelSize, 1, 512);
        // Fallback faces take the weight of the family ("GodoB" is a bold face), so a line of
        // Arabic with numbers in it has one weight.
        const bool weight = MapFamily(style.family, bold).second;
        TTF_Font* primary = FamilyFont(style.family, bold, size);
        struct Span {
            std::size_t first, last;
            Script script;
        };
        // The spans touch without gaps, so each code point of the stretch ends up in exactly one
        // item.
        std::vector<Span> spans;
        for (std::size_t i = first; i < last; ++i) {
            const Script s = Classify(p.cps[i]);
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
        auto add = [&](std::size_t a, std::size_t b, Script script, TTF_Font* font) {
            p.items.push_back({a, b, font, script, level, look});
        };
        for (const Span& sp : spans) {
            // A stretch of nothing but neutral characters is shaped as Latin.
            const Script script = sp.script == Script::Neutral ? Script::Latin : sp.script;
            const std::u32string_view range(p.cps.data() + sp.first, sp.last - sp.first);
            TTF_Font* font = primary;
            // The fallback face is looked up only when the primary one is absent or lacks a glyph,
            // so ordinary text opens no second font.
            if (!primary || !Covers(primary, range)) {
                TTF_Font* fallback = FallbackFont(script, weight, size);
                // The face that has more of the run wins; what it lacks is split off below.
                auto coverage = [&](TTF_Font* f) {
                    return std::count_if(range.begin(), range.end(), [f](char32_t c) {
                        return !NeedsGlyph(c) || TTF_GlyphIsProvided32(f, c);
                    });
                };
                // The primary face keeps a tie. If it has 4 of 10 code points and the fallback 9,
                // the fallback takes the run and the tenth is left to the split below.
                if (fallback && (!primary || coverage(fallback) > coverage(primary))) {
                    font = fallback;
                }
            }
            // An item is added even without a font, so its characters stay in the layout and are
            // counted as missing.
            if (!font || Covers(font, range)) {
                add(sp.first, sp.last, script, font);
                continue;
            }
            // The Thai and Arabic faces lack some punctuation ("+", "%", "/"): such marks take a
            // face that has them, in pieces of their own, instead of drawing as boxes.
            TTF_Font* marks = FallbackFont(Script::Latin, weight, size);
            std::size_t pieceStart = sp.first;
            bool pieceCovered = true;
            for (std::size_t i = sp.first; i < sp.last; ++i) {
                const char32_t c = p.cps[i];
                // A character that the marks face lacks as well counts as covered: splitting it
                // off would gain nothing, so it stays in the run of the main face.
                const bool covered = !NeedsGlyph(c) || TTF_GlyphIsProvided32(font, c) || !marks ||
                                     !TTF_GlyphIsProvided32(marks, c);
                if (i == sp.first) {
                    pieceCovered = covered;
                } else if (covered != pieceCovered) {
                    // For "ab+c" with only the "+" lacking, the change at index 2 closes [0, 2) in
                    // the main face and the change at index 3 closes [2, 3) in the marks face.
                    add(pieceStart, i, pieceCovered ? script : Script::Latin, pieceCovered ? font : marks);
                    pieceStart = i;
                    pieceCovered = covered;
                }
            }
            // The loop closes a piece only when coverage changes, so the last piece, [3, 4) in
            // that case, is added here.
            add(pieceStart, sp.last, pieceCovered ? script : Script::Latin, pieceCovered ? font : marks);
        }
    }

    // Decodes, resolves directions, finds break opportunities and items of one paragraph.
    void Analyse(Paragraph& p, std::span<const RichSpan> looks, const TextStyle& style) {
        detail::DecodeUtf8(p.utf8, p.cps, p.offsets);
        p.rtl = detail::ResolveBidiLevels(p.cps, p.levels);
        if (style.maxWidth > 0 || style.maxLines > 0) {
            detail::FindLineBreaks(p.cps, p.breaks);
        }
        // The look of each code point (spans and code points both run in order).
        p.lookOf.resize(p.cps.size());
        std::size_t look = 0;
        for (std::size_t i = 0; i < p.cps.size(); ++i) {
            const std::size_t byte = p.byteBase + p.offsets[i];
            // Spans count bytes of the whole block, hence the byteBase added above. With spans [0,
            // 3) and [3, 6), byte 3 moves on to the second; the last span is never left.
            while (look + 1 < looks.size() && looks[look].end <= byte) {
                ++look;
            }
            p.lookOf[i] = look;
        }
        std::size_t start = 0;
        // Runs one step past the end so that the last stretch is closed as well. An empty
        // paragraph gets no items.
        for (std::size_t i = 1; i <= p.cps.size(); ++i) {
            if (i < p.cps.size() && p.levels[i] == p.levels[start] && p.lookOf[i] == p.lookOf[start]) {
                continue;
            }
            const std::size_t itemLook = p.lookOf[start];
            AddItems(p, start, i, p.levels[start], itemLook, style, style.bold || looks[itemLook].bold);
            start = i;
        }
    }

    // May return start itself when the range holds only spaces.
    static std::size_t TrimEnd(const Paragraph& p, std::size_t start, std::size_t end) {
        while (end > start && IsSpace(p.cps[end - 1])) {
            --end;
        }
        return end;
    }

    // Takes code point positions; b may equal the code point count, because offsets has one more
    // entry for the end.
    static std::string_view Bytes(const Paragraph& p, std::size_t a, std::size_t b) {
        return p.utf8.substr(p.offsets[a], p.offsets[b] - p.offsets[a]);
    }

    // Measures the part of each item inside the range as one string. Adding up single characters
    // would miss kerning and joined letter forms, so a longer range has to be measured afresh.
    int RangeWidth(const Paragraph& p, std::size_t start, std::size_t end) {
        int width = 0;
        for (const Item& item : p.items) {
            const std::size_t a = std::max(item.first, start), b = std::min(item.last, end);
            if (a < b) {
                scratch.assign(Bytes(p, a, b));
                width += Width(item.font, item.script, item.level % 2 == 1, scratch);
            }
        }
        return width;
    }

    // Greedy filling: each line takes the most break-to-break pieces that fit the width.
    void Wrap(const Paragraph& p, std::size_t index, int maxWidth, std::vector<LineRange>& out) {
        const std::size_t n = p.cps.size();
        // An empty paragraph still gives one empty range, which is how a blank line keeps its
        // place.
        if (maxWidth <= 0 || n == 0) {
            out.push_back({index, 0, n});
            return;
        }
        std::size_t start = 0;
        std::size_t lastFit = kNone;
        std::size_t i = 0;
        while (i < n) {
            if (!p.breaks[i]) {
                ++i;
                continue;
            }
            const std::size_t end = i + 1;
            // Spaces at the end do not count against the width, in step with BuildLine, which
            // trims them from a wrapped line.
            if (RangeWidth(p, start, TrimEnd(p, start, end)) <= maxWidth) {
                lastFit = end;
                ++i;
                continue;
            }
            if (lastFit == kNone) {
                // One word wider than the box: it gets a line of its own.
                out.push_back({index, start, end});
                start = end;
                ++i;
                continue;
            }
            // With a width of 100 and words of 40 each, two words reach 80 and the third 120. The
            // line ends after the second, and i stays where it is so that the third is measured
            // again from the new start.
            out.push_back({index, start, lastFit});
            start = lastFit;
            lastFit = kNone;  // the same break again, now on the new line
        }
        // Pieces that fitted but were not put out yet make up the last line.
        if (start < n) {
            out.push_back({index, start, n});
        }
    }

    // Prefers the face of the item holding the character just before the ellipsis, so the dots
    // match the text they follow, then the style's own face, then the Latin fallback. The result
    // is null when no face opens, and BuildLine then counts the ellipsis as missing.
    TTF_Font* EllipsisFont(const Paragraph& p, std::size_t before, const TextStyle& style, bool bold) {
        const int size = std::clamp(style.pixelSize, 1, 512);
        for (const Item& item : p.items) {
            if (item.font && item.first < before && before <= item.last &&
                TTF_GlyphIsProvided32(item.font, kEllipsis)) {
                return item.font;
            }
        }
        TTF_Font* primary = FamilyFont(style.family, bold, size);
        if (primary && TTF_GlyphIsProvided32(primary, kEllipsis)) {
            return primary;
        }
        TTF_Font* marks = FallbackFont(Script::Latin, MapFamily(style.family, bold).second, size);
        return marks ? marks : primary;
    }

    Line BuildLine(const Paragraph& p, const LineRange& range, std::span<const RichSpan> looks,
                   const TextStyle& style) {
        Line line;
        line.rtl = p.rtl;
        line.first = static_cast<int>(p.base + range.start);
        line.last = static_cast<int>(p.base + range.end);
        // Trailing spaces of a wrapped line hang past its end (an unwrapped one keeps them).
        std::size_t end =
            style.maxWidth > 0 || range.ellipsis ? TrimEnd(p, range.start, range.end) : range.end;
        // Found before the cut below, so the ellipsis keeps the weight and colour of the line's
        // last character even when that character is dropped. If trimming left nothing, the first
        // character's look is used.
        const std::size_t lastLook = p.cps.empty() ? 0 : p.lookOf[end > range.start ? end - 1 : range.start];
        TTF_Font* ellipsisFont = nullptr;
        int ellipsisWidth = 0;
        if (range.ellipsis) {
            ellipsisFont = EllipsisFont(p, end, style, style.bold || looks[lastLook].bold);
            std::string dots;
            detail::AppendUtf8(kEllipsis, dots);
            ellipsisWidth = Width(ellipsisFont, Script::Latin, p.rtl, dots);
            // Whole clusters come off the end until the text and "…" fit.
            while (style.maxWidth > 0 && end > range.start &&
                   RangeWidth(p, range.start, end) + ellipsisWidth > style.maxWidth) {
                --end;
                // A combining mark goes together with its base. For "x", "y" and a mark on the
                // "y", end goes from 3 to 2, then to 1 because index 2 is the mark, and only "x"
                // is kept.
                while (end > range.start && detail::IsCombiningMark(p.cps[end])) {
                    --end;
                }
                end = TrimEnd(p, range.start, end);
            }
        }
        std::vector<Piece> logical;
        for (const Item& item : p.items) {
            // An item may span several lines; only the part inside this line becomes a piece.
            const std::size_t a = std::max(item.first, range.start), b = std::min(item.last, end);
            if (a >= b) {
                continue;
            }
            Piece piece;
            piece.text.assign(Bytes(p, a, b));
            piece.font = item.font;
            piece.script = item.script;
            piece.level = item.level;
            piece.rtl = item.level % 2 == 1;
            piece.first = static_cast<int>(p.base + a);
            piece.last = static_cast<int>(p.base + b);
            piece.color = looks[item.look].hasColor ? looks[item.look].color : style.color;
            for (std::size_t k = a; k < b; ++k) {
                if (NeedsGlyph(p.cps[k]) && (!item.font || !TTF_GlyphIsProvided32(item.font, p.cps[k]))) {
                    ++piece.missing;
                }
            }
            piece.width = Width(piece.font, piece.script, piece.rtl, piece.text);
            logical.push_back(std::move(piece));
        }
        if (range.ellipsis) {
            Piece dots;
            detail::AppendUtf8(kEllipsis, dots.text);
            dots.font = ellipsisFont;
            dots.script = Script::Latin;
            // The ellipsis takes the paragraph's direction, not that of the text before it, so
            // reordering places it where the line stops being read.
            dots.level = p.rtl ? 1 : 0;
            dots.rtl = p.rtl;
            // An empty range, since the ellipsis stands for no character of the block's own text.
            dots.first = dots.last = static_cast<int>(p.base + end);
            dots.color = looks[lastLook].hasColor ? looks[lastLook].color : style.color;
            dots.missing = ellipsisFont ? 0 : 1;
            dots.width = ellipsisWidth;
            dots.ellipsis = true;
            logical.push_back(std::move(dots));
        }
        std::vector<std::uint8_t> levels;
        levels.reserve(logical.size());
        for (const Piece& piece : logical) {
            levels.push_back(piece.level);
        }
        std::vector<std::size_t> order;
        // Pieces were gathered in reading order; from here on they are in the order they appear
        // from left to right.
        detail::VisualOrder(levels, order);
        for (std::size_t k : order) {
            Piece& piece = logical[k];
            // Widths of 30, 20 and 50 give left edges 0, 30 and 50 and a line width of 100.
            piece.x = line.width;
            line.width += piece.width;
            if (piece.font) {
                line.ascent = std::max(line.ascent, TTF_FontAscent(piece.font));
                line.height = std::max(line.height, TTF_FontHeight(piece.font));
            }
            line.pieces.push_back(std::move(piece));
        }
        // A blank line, or one without a usable face, takes its height from the style's own face
        // so that it does not collapse.
        if (line.pieces.empty() || line.height == 0) {
            if (TTF_Font* primary =
                    FamilyFont(style.family, style.bold, std::clamp(style.pixelSize, 1, 512))) {
                line.ascent = std::max(line.ascent, TTF_FontAscent(primary));
                line.height = std::max(line.height, TTF_FontHeight(primary));
            }
        }
        return line;
    }

    // Works out a whole block without reading or adding cache entries. The paragraphs view the
    // bytes of text or richPlain, so both must stay unchanged until the lines are built; the
    // pieces then hold copies, and the result stands alone.
    Layout Lay(std::string_view text, const TextStyle& style) {
        Layout layout;
        std::string richPlain;
        std::vector<RichSpan> looks;
        std::string_view plain = text;
        if (style.richText && ParseRichSpans(text, richPlain, looks)) {
            plain = richPlain;
            layout.coloured =
                std::any_of(looks.begin(), looks.end(), [](const RichSpan& s) { return s.hasColor; });
        } else {
            // Later steps index the looks without checking, so text without tags needs one span as
            // well.
            looks.assign(1, RichSpan{0, text.size()});
        }

        std::vector<Paragraph> paragraphs;
        std::size_t pos = 0;
        std::size_t base = 0;
        // Runs at least once, and a newline at the end adds an empty paragraph: "a\n" gives two.
        while (true) {
            const std::size_t nl = plain.find('\n', pos);
            std::string_view utf8 =
                plain.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
            // Drops the carriage return of a "\r\n" ending. Positions stay right because the next
            // paragraph starts from the newline, not from this shortened view.
            if (!utf8.empty() && utf8.back() == '\r') {
                utf8.remove_suffix(1);
            }
            Paragraph& p = paragraphs.emplace_back();
            p.utf8 = utf8;
            p.byteBase = pos;
            p.base = base;
            Analyse(p, looks, style);
            // The extra one is the newline put between paragraphs in layout.plain, so indices
            // agree: "ab\ncd" gives bases 0 and 3.
            base += p.cps.size() + 1;
            if (nl == std::string_view::npos) {
                break;
            }
            pos = nl + 1;
        }
        for (std::size_t k = 0; k < paragraphs.size(); ++k) {
            if (k > 0) {
                layout.plain.push_back('\n');
            }
            layout.plain.append(paragraphs[k].cps);
        }
        // The block reports the direction of its first paragraph, while each line is still aligned
        // by its own.
        layout.rtl = !paragraphs.empty() && paragraphs.front().rtl;

        std::vector<LineRange> ranges;
        for (std::size_t k = 0; k < paragraphs.size(); ++k) {
            Wrap(paragraphs[k], k, style.maxWidth, ranges);
        }
        if (style.maxLines > 0) {
            // A line wider than the box (one long word) is cut too, so a limited block never overflows.
            std::size_t keep = std::min(ranges.size(), static_cast<std::size_t>(style.maxLines));
            // Lowering keep also ends the loop, so the first line that is too wide becomes the
            // last: with a limit of 3 and a second line too wide, two lines remain.
            for (std::size_t k = 0; style.maxWidth > 0 && k < keep; ++k) {
                const Paragraph& p = paragraphs[ranges[k].paragraph];
                if (RangeWidth(p, ranges[k].start, TrimEnd(p, ranges[k].start, ranges[k].end)) >
                    style.maxWidth) {
                    keep = k + 1;
                    ranges[k].ellipsis = true;
                }
            }
            // Lines were left out, so the last kept one shows it. Each paragraph gives at least
            // one range and the limit is positive here, so keep - 1 cannot wrap around.
            if (keep < ranges.size()) {
                ranges[keep - 1].ellipsis = true;
            }
            ranges.resize(keep);
            layout.ellipsised = !ranges.empty() && ranges.back().ellipsis;
        }
        for (const LineRange& r : ranges) {
            layout.lines.push_back(BuildLine(paragraphs[r.paragraph], r, looks, style));
        }

        int lineHeight = 0;
        for (const Line& l : layout.lines) {
            layout.width = std::max(layout.width, l.width);
            lineHeight = std::max(lineHeight, l.height);
            for (const Piece& piece : l.pieces) {
                layout.missing += piece.missing;
            }
        }
        // One step for all lines, taken from the tallest: a height of 20 with a spacing of 1.2
        // gives 24. The floor of 0.1 stops a zero or negative spacing from stacking the lines
        // upward.
        layout.advance = static_cast<int>(std::lround(lineHeight * std::max(0.1f, style.lineSpacing)));
        const int n = static_cast<int>(layout.lines.size());
        // The last line counts with its own height, not the step: three lines with a step of 24
        // and a last height of 20 make 2 * 24 + 20 = 68.
        layout.height = n > 0 ? (n - 1) * layout.advance + layout.lines.back().height : 0;
        layout.baseline = n > 0 ? layout.lines.front().ascent : 0;
        return layout;
    }

    // Aligns within the widest line, not within maxWidth. In a block 100 wide, a line of 60 starts
    // at 40 when right-aligned and at 20 when centred.
    static int LineX(const Layout& layout, const Line& line, TextAlign align) {
        switch (Mirrored(align, line.rtl)) {
            case TextAlign::Left:
                return 0;
            case TextAlign::Right:
                return layout.width - line.width;
            default:
                return (layout.width - line.width) / 2;
        }
    }

    // Glyph coverage onto the block: white glyphs keep the block white (tinted when drawn);
    // coloured blocks composite the colour of each piece.
    static void Blend(Bitmap& target, const Bitmap& glyphs, int ox, int oy, const Color* color) {
        const std::uint8_t cr = color ? static_cast<std::uint8_t>(std::lround(color->r * 255)) : 255;
        const std::uint8_t cg = color ? static_cast<std::uint8_t>(std::lround(color->g * 255)) : 255;
        const std::uint8_t cb = color ? static_cast<std::uint8_t>(std::lround(color->b * 255)) : 255;
        const float ca = color ? std::clamp(color->a, 0.0f, 1.0f) : 1.0f;
        for (int y = 0; y < glyphs.height; ++y) {
            const int ty = oy + y;
            // Glyph pictures may reach past the block's measured box; pixels outside it are
            // skipped, or they would be written outside the buffer.
            if (ty < 0 || ty >= target.height) {
                continue;
            }
            for (int x = 0; x < glyphs.width; ++x) {
                const int tx = ox + x;
                if (tx < 0 || tx >= target.width) {
                    continue;
                }
                int a = glyphs.pixels[(static_cast<std::size_t>(y) * glyphs.width + x) * 4 + 3];
                std::uint8_t* d = &target.pixels[(static_cast<std::size_t>(ty) * target.width + tx) * 4];
                if (!color) {
                    // Adds coverage where pieces overlap without passing 255: 128 over 128 gives
                    // 128 + 128 * 127 / 255 = 191.
                    d[3] = static_cast<std::uint8_t>(a + d[3] * (255 - a) / 255);
                    continue;
                }
                a = static_cast<int>(std::lround(a * ca));
                // Nothing to add, and leaving here also keeps outA above zero for the divisions
                // below.
                if (a == 0) {
                    continue;
                }
                const int da = d[3] * (255 - a) / 255;
                const int outA = a + da;
                // The pixels are not premultiplied, so the new colour is the mean of both colours
                // weighted by their share of the alpha.
                d[0] = static_cast<std::uint8_t>((cr * a + d[0] * da) / outA);
                d[1] = static_cast<std::uint8_t>((cg * a + d[1] * da) / outA);
                d[2] = static_cast<std::uint8_t>((cb * a + d[2] * da) / outA);
                d[3] = static_cast<std::uint8_t>(outA);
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
            const int x0 = LineX(layout, line, style.align);
            for (const Piece& piece : line.pieces) {
                if (!piece.font || piece.text.empty()) {
                    continue;
                }
                Prepare(piece.font, piece.script, piece.rtl);
                SDL_Surface* s =
                    TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
                if (s) {
                    Bitmap glyphs = detail::SurfaceToBitmap(s);
                    SDL_FreeSurface(s);
                    // Lowers pieces with a smaller ascent so that all share one baseline: in a
                    // line with ascent 20, a face with ascent 16 starts 4 pixels further down.
                    Blend(b, glyphs, x0 + piece.x, top + line.ascent - TTF_FontAscent(piece.font),
                          layout.coloured ? &piece.color : nullptr);
                }
            }
            top += layout.advance;
        }
        return b;
    }

    // A quick test made before any parsing. It may say yes to a malformed tag, which only splits
    // the cache by colour. It must not say no to a block that turns out coloured, or styles of
    // different colours would share one bitmap.
    static bool MayBeColoured(std::string_view text, const TextStyle& s) {
        return s.richText && text.find("<color") != std::string_view::npos;
    }

    static void AppendNumber(std::string& key, long value) {
        // Room enough for a 64-bit value, which takes at most 20 characters with its sign.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        key.append(digits, end);
    }

    // Written into one kept buffer: a lookup of a label already cached takes nothing from the heap.
    static void Key(std::string& key, std::string_view text, const TextStyle& s) {
        key.clear();
        key.append(s.family).push_back('\x1f');
        AppendNumber(key, s.pixelSize);
        key.push_back(s.bold ? 'b' : 'r');
        key.push_back(static_cast<char>('0' + static_cast<int>(s.align)));
        AppendNumber(key, s.maxWidth);
        // Without the separators neighbouring numbers could run together: width 12 with spacing
        // 1.0 and width 1 with spacing 21.0 would both read "121000".
        key.push_back('/');
        AppendNumber(key, std::lround(s.lineSpacing * 1000));
        key.push_back('/');
        AppendNumber(key, s.maxLines);
        key.push_back(s.richText ? 't' : 'p');
        // Other blocks leave the colour out of the key: their bitmap is white and tinted when
        // drawn, so a label that changes colour keeps its texture.
        if (MayBeColoured(text, s)) {
            // Untagged text of a coloured block is baked in the style's colour.
            for (float c : {s.color.r, s.color.g, s.color.b}) {
                key.push_back(static_cast<char>('0' + std::lround(c * 64)));
            }
        }
        key.push_back('\x1f');
        key.append(text);
    }

    // Copies the figures out of the layout, because Render gives the layout up while callers go on
    // reading them.
    static void Describe(Entry& entry, const Layout& layout) {
        entry.size = {static_cast<float>(layout.width), static_cast<float>(layout.height)};
        entry.lineCount = static_cast<int>(layout.lines.size());
        entry.baseline = static_cast<float>(layout.baseline);
        entry.rightToLeft = layout.rtl;
        entry.coloured = layout.coloured;
        entry.ellipsised = layout.ellipsised;
        entry.missingGlyphs = layout.missing;
    }

    // Each lookup stamps the entry with the current frame, which protects it from the next sweep.
    // A new or changed member of the style that affects layout must also go into Key, or blocks
    // that differ would share an entry.
    Entry& Find(std::string_view text, const TextStyle& style) {
        Key(keyBuffer, text, style);
        auto it = entries.find(keyBuffer);
        if (it == entries.end()) {
            it = entries.try_emplace(keyBuffer).first;
        }
        Entry& entry = it->second;
        entry.lastUsed = frame;
        if (!entry.laidOut) {
            entry.laidOut = true;
            if (!text.empty()) {
                entry.layout = std::make_unique<Layout>(Lay(text, style));
                Describe(entry, *entry.layout);
            }
        }
        return entry;
    }

    void Erased() { ++generation; }
};

TextCache& TextCache::Instance() {
    static TextCache cache;
    return cache;
}

TextCache::TextCache() : m_impl(std::make_unique<Impl>()) {}
TextCache::~TextCache() = default;

// Textures belong to the device that made them, so a change of device drops all blocks. Setting
// the same device again does nothing and keeps the cache; fonts stay open in either case.
void TextCache::SetDevice(RenderDevice* device) {
    if (device != m_impl->device) {
        m_impl->entries.clear();
        m_impl->renderedCount = 0;
        m_impl->Erased();
        m_impl->device = device;
    }
}

Vector2 TextCache::Measure(std::string_view utf8, const TextStyle& style) {
    return MeasureBlock(utf8, style).size;
}

// Makes no texture. A block that was only measured can be swept out without a new generation, so
// read the result at once and do not store the reference.
const TextImage& TextCache::MeasureBlock(std::string_view utf8, const TextStyle& style) {
    return m_impl->Find(utf8, style);
}

const TextImage& TextCache::Render(std::string_view utf8, const TextStyle& style) {
    Impl::Entry& entry = m_impl->Find(utf8, style);
    // Set on each call, since blocks without colour tags share an entry whatever their colour: the
    // field holds what the latest caller asked for. Coloured blocks are tinted white because their
    // colours are already in the bitmap.
    entry.color = entry.coloured ? Color{1, 1, 1, style.color.a} : style.color;
    if (entry.rendered) {
        return entry;
    }
    entry.rendered = true;
    ++m_impl->renderedCount;
    // Taken out of the entry so that it is freed at the end of this call.
    std::unique_ptr<Layout> layout = std::move(entry.layout);
    RenderDevice* device = m_impl->device;
    if (layout && device && layout->width > 0 && layout->height > 0) {
        // A device without pixels gets a bitmap that has a size but no data, which saves the
        // rasterising while widths and heights stay the same.
        if (device->HasPixels()) {
            entry.texture = device->CreateTexture(m_impl->Rasterise(*layout, style), entry.size);
        } else {
            Bitmap sizeOnly;
            sizeOnly.width = layout->width;
            sizeOnly.height = layout->height;
            entry.texture = device->CreateTexture(sizeOnly, entry.size);
        }
    }
    return entry;
}

// Lets a holder of a rendered block mark it as used without building a key. The number is compared
// before the image is touched, since after a newer generation the reference may point to an erased
// entry; on false the caller has to call Render again.
bool TextCache::Keep(const TextImage& image, std::uint64_t generation) {
    if (generation != m_impl->generation) {
        return false;
    }
    // Only blocks handed out by Render in this generation come here, and those are entries.
    auto& entry = static_cast<Impl::Entry&>(const_cast<TextImage&>(image));
    entry.lastUsed = m_impl->frame;
    return true;
}

std::uint64_t TextCache::generation() const {
    return m_impl->generation;
}

// Lays the text out afresh on each call and leaves the cached blocks alone, so it neither ages nor
// creates entries.
TextLayoutInfo TextCache::Inspect(std::string_view utf8, const TextStyle& style) {
    TextLayoutInfo info;
    const Layout layout = m_impl->Lay(utf8, style);
    info.plain = layout.plain;
    info.width = layout.width;
    info.height = layout.height;
    info.ellipsised = layout.ellipsised;
    for (const Line& line : layout.lines) {
        TextLineInfo& l = info.lines.emplace_back();
        l.first = line.first;
        l.last = line.last;
        l.rightToLeft = line.rtl;
        // Pieces report x inside their line; this offset places the line inside the block.
        l.x = Impl::LineX(layout, line, style.align);
        l.width = line.width;
        for (const Piece& piece : line.pieces) {
            l.runs.push_back(
                {piece.first, piece.last, piece.rtl, piece.x, piece.width, piece.missing, piece.ellipsis});
        }
    }
    return info;
}

void TextCache::EndFrame(int keepFrames) {
    ++m_impl->frame;
    // At least one, so that a block used in the frame just finished survives the sweep.
    const std::uint64_t keep = static_cast<std::uint64_t>(std::max(1, keepFrames));
    if (m_impl->frame % 30 != 0) {
        return;  // sweeping every frame would cost more than the memory it frees
    }
    // Labels hold rendered blocks only, so dropping measured-only ones leaves their references valid.
    bool erased = false;
    for (auto it = m_impl->entries.begin(); it != m_impl->entries.end();) {
        // With keepFrames 60 and a sweep at frame 120, a block last used in frame 59 goes and one
        // used in frame 60 stays.
        if (it->second.lastUsed + keep < m_impl->frame) {
            erased = erased || it->second.rendered;
            m_impl->renderedCount -= it->second.rendered ? 1 : 0;
            it = m_impl->entries.erase(it);
        } else {
            ++it;
        }
    }
    if (erased) {
        m_impl->Erased();
    }
}

// Drops the blocks but keeps the device, the open fonts and the family lookups. References from
// earlier Render calls are dead afterwards, and the raised generation makes Keep refuse them.
void TextCache::Clear() {
    m_impl->entries.clear();
    m_impl->renderedCount = 0;
    m_impl->Erased();
}

// Counts blocks that went through Render, with or without a texture; those only measured are left
// out.
int TextCache::cachedCount() const {
    return m_impl->renderedCount;
}

// Uses the same name mapping as layout, so an empty family reports the bold default face whatever
// the flag. The result is empty when no file was found.
std::string TextCache::FontFileFor(std::string_view family, bool bold) {
    auto [name, b] = Impl::MapFamily(family, bold);
    return Instance().m_impl->FindFace(name, b).file;
}

}  // namespace engine
