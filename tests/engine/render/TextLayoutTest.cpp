// Bidirectional paragraphs, line breaking, rich text across lines and the "…" cut, checked on the
// layout TextCache builds (Inspect) and on its pixels.

#include "tests/engine/render/TextInk.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/TextCache.h"

#include <gtest/gtest.h>
// The engine links these privately; the tests ask them for the expected answers.
#include <algorithm>
#include <fribidi/fribidi.h>
#include <set>
#include <string>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>
#include <vector>

namespace {

using engine::TextCache;
using engine::TextLayoutInfo;
using engine::TextStyle;

TextStyle WrapStyle(int maxWidth = 0, int px = 32) {
    TextStyle s;
    s.pixelSize = px;
    s.maxWidth = maxWidth;
    return s;
}

// Code point indices of a line as they appear from left to right.
std::vector<int> VisualIndices(const engine::TextLineInfo& line) {
    std::vector<int> out;
    for (const engine::TextRunInfo& run : line.runs) {
        for (int k = 0; k < run.last - run.first; ++k) {
            out.push_back(run.rightToLeft ? run.last - 1 - k : run.first + k);
        }
    }
    return out;
}

// FriBidi's visual order of a single line (auto direction), as logical indices left to right.
std::vector<int> FriBidiVisual(const std::u32string& text) {
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> visual(text.size() + 1);
    std::vector<FriBidiStrIndex> toLogical(text.size());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    EXPECT_NE(fribidi_log2vis(reinterpret_cast<const FriBidiChar*>(text.data()), n, &direction, visual.data(),
                              nullptr, toLogical.data(), nullptr),
              0);
    return {toLogical.begin(), toLogical.end()};
}

// Which columns of a drawn block hold ink (an ink pixel: any channel above 0.3).

TEST(TextBidi, ArabicWithNumbersSignsAndLatinWordsFollowsFriBidiVisualOrder) {
    TextCache& text = TextCache::Instance();
    for (const char* s : {
             "الكرات +3",                         // a ball count as the game formats it
             "خصم 50% على كل الكرات",             // a percentage
             "اضغط OK للمتابعة",                  // a Latin word
             "المستوى 12 من 20: +3 كرات و 50%!",  // all of them, with neutral marks between
             "العب (Level Pass) الآن",            // brackets around Latin take its direction
             "Level 12 - النتيجة 50%",            // a left-to-right paragraph with Arabic inside
         }) {
        const TextLayoutInfo info = text.Inspect(s, WrapStyle());
        ASSERT_EQ(info.lines.size(), 1u) << s;
        EXPECT_EQ(VisualIndices(info.lines[0]), FriBidiVisual(info.plain)) << s;
        EXPECT_EQ(info.lines[0].runs.front().missingGlyphs + info.lines[0].runs.back().missingGlyphs, 0) << s;
    }
    // Runs sit side by side from the left edge, without gaps or overlaps.
    const TextLayoutInfo info = text.Inspect("المستوى 12 من 20: +3 كرات و 50%!", WrapStyle());
    int x = 0;
    for (const engine::TextRunInfo& run : info.lines[0].runs) {
        EXPECT_EQ(run.x, x);
        x += run.width;
    }
    EXPECT_EQ(x, info.width);
}

TEST(TextBidi, LatinWordAndNumberAreDrawnWhereTheLayoutPutsThem) {
    auto device = engine::CreateOffscreenRenderDevice(800, 200);
    TextCache& text = TextCache::Instance();
    text.SetDevice(device.get());
    const char* sentence = "اضغط OK ثم 50% للمتابعة";
    const TextLayoutInfo info = text.Inspect(sentence, WrapStyle());
    const std::vector<bool> line = text_test::InkColumns(*device, text.Render(sentence, WrapStyle()));
    for (const char* word : {"OK", "50"}) {
        // The run that starts with the word's first letter holds it, left to right.
        const std::u32string first(1, static_cast<char32_t>(word[0]));
        const auto at = static_cast<int>(info.plain.find(first));
        auto run = std::find_if(info.lines[0].runs.begin(), info.lines[0].runs.end(),
                                [&](const engine::TextRunInfo& r) { return r.first == at; });
        ASSERT_NE(run, info.lines[0].runs.end()) << word;
        EXPECT_FALSE(run->rightToLeft) << word;
        const std::vector<bool> alone = text_test::InkColumns(*device, text.Render(word, WrapStyle()));
        ASSERT_LE(run->x + static_cast<int>(alone.size()), static_cast<int>(line.size()));
        EXPECT_TRUE(std::equal(alone.begin(), alone.end(), line.begin() + run->x)) << word;
    }
    text.SetDevice(nullptr);
}

TEST(TextBidi, LinesAlignByTheirParagraphDirection) {
    TextCache& text = TextCache::Instance();
    TextStyle s = WrapStyle(260);
    s.align = engine::TextAlign::Left;  // the start of each paragraph
    const TextLayoutInfo info =
        text.Inspect("Break every brick before it lands\nاكسر كل الطوب قبل أن يصل إلى الأسفل", s);
    ASSERT_GE(info.lines.size(), 4u);
    int rtlLines = 0;
    for (const engine::TextLineInfo& line : info.lines) {
        EXPECT_EQ(line.x, line.rightToLeft ? info.width - line.width : 0);
        rtlLines += line.rightToLeft ? 1 : 0;
    }
    EXPECT_GE(rtlLines, 2);
    EXPECT_FALSE(info.lines.front().rightToLeft);
    EXPECT_TRUE(info.lines.back().rightToLeft);
    // A wrapped Arabic paragraph keeps its reading order across lines: the first line holds its start.
    EXPECT_EQ(info.lines[info.lines.size() - rtlLines].first, static_cast<int>(info.plain.find(U'\n')) + 1);
    EXPECT_TRUE(text.MeasureBlock("اكسر كل الطوب", WrapStyle()).rightToLeft);
    EXPECT_FALSE(text.MeasureBlock("12 Level", WrapStyle()).rightToLeft);
}

// Positions where libthai's dictionary puts word boundaries.
std::set<int> ThaiWordBoundaries(const std::u32string& text) {
    ThBrk* breaker = th_brk_new(nullptr);
    EXPECT_NE(breaker, nullptr);
    std::vector<thwchar_t> s(text.begin(), text.end());
    s.push_back(0);
    std::vector<int> pos(text.size() + 1);
    const int n = th_brk_wc_find_breaks(breaker, s.data(), pos.data(), pos.size());
    th_brk_delete(breaker);
    std::set<int> out;
    for (int k = 0; k < n; ++k) {
        out.insert(pos[static_cast<std::size_t>(k)]);
    }
    return out;
}

// The code point indices where lines start (after the first).
std::vector<int> LineStarts(const TextLayoutInfo& info) {
    std::vector<int> out;
    for (std::size_t k = 1; k < info.lines.size(); ++k) {
        out.push_back(info.lines[k].first);
    }
    return out;
}

TEST(TextBreaks, ThaiWrapsBetweenDictionaryWords) {
    TextCache& text = TextCache::Instance();
    const char* thai = "ลากนิ้วบนสนามเพื่อเล็งแล้วปล่อยเพื่อยิงลูกบอลกระเด้งออกจากกำแพงและอิฐ";
    TextStyle s = WrapStyle(0);
    s.family = "Pridi-Regular";
    const std::set<int> words = ThaiWordBoundaries(text.Inspect(thai, s).plain);
    ASSERT_GE(words.size(), 8u);
    for (int width : {120, 180, 260, 400}) {
        s.maxWidth = width;
        const TextLayoutInfo info = text.Inspect(thai, s);
        EXPECT_GE(info.lines.size(), 2u) << width;
        for (int start : LineStarts(info)) {
            EXPECT_TRUE(words.contains(start)) << "width " << width << " breaks inside a word at " << start;
        }
        EXPECT_LE(info.width, width);
    }
}

TEST(TextBreaks, JapaneseWrapsBetweenCharactersAndKeepsKinsoku) {
    TextCache& text = TextCache::Instance();
    const char* japanese =
        "フィールドをドラッグして狙い、指を離すと発射します。ボールは壁やブロックで跳ね返り、"
        "最初に落ちたボールの位置（次の発射地点）から「もう一度」ショットできます。";
    const std::u32string noStart = U"。、）」』】〕！？ッャュョァィゥェォっゃゅょぁぃぅぇぉー・々";
    const std::u32string noEnd = U"（「『【〔";
    std::set<int> breakPoints;
    for (int width = 100; width <= 420; width += 16) {
        const TextLayoutInfo info = text.Inspect(japanese, WrapStyle(width, 28));
        EXPECT_GE(info.lines.size(), 2u);
        for (int start : LineStarts(info)) {
            breakPoints.insert(start);
            EXPECT_EQ(noStart.find(info.plain[static_cast<std::size_t>(start)]), std::u32string::npos)
                << "a line starts with a closing mark or small kana at " << start << ", width " << width;
            EXPECT_EQ(noEnd.find(info.plain[static_cast<std::size_t>(start) - 1]), std::u32string::npos)
                << "a line ends with an opening bracket at " << start << ", width " << width;
        }
        EXPECT_LE(info.width, width);
    }
    // Lines break between ideographs and kana, not only after punctuation.
    EXPECT_GE(breakPoints.size(), 12u);
}

TEST(TextBreaks, SpacedScriptsBreakAtSpacesAndKoreanKeepsItsWords) {
    TextCache& text = TextCache::Instance();
    for (const char* s :
         {"Jeder Treffer zieht einem Ziegel einen Punkt ab, see-through",
          "Каждое попадание отнимает у кирпича одно очко",
          "공을 한 번 맞힐 때마다 벽돌의 숫자가 하나씩 줄어듭니다", "كل إصابة تنقص نقطة واحدة من الطوبة"}) {
        for (int width = 90; width <= 330; width += 40) {
            const TextLayoutInfo info = text.Inspect(s, WrapStyle(width, 26));
            for (int start : LineStarts(info)) {
                const char32_t before = info.plain[static_cast<std::size_t>(start) - 1];
                EXPECT_TRUE(before == U' ' || before == U'-') << s << " breaks inside a word at " << start;
            }
        }
    }
}

TEST(TextRich, ColourTagsWrapAndKeepTheirColours) {
    auto device = engine::CreateOffscreenRenderDevice(400, 400);
    TextCache& text = TextCache::Instance();
    text.SetDevice(device.get());
    TextStyle s = WrapStyle(150, 30);
    s.richText = true;
    s.color = engine::Color(1, 1, 1);
    // The red stretch spans a line break; the green one follows on the later lines.
    const char* rich = "<color=#FF0000>red red red red</color> plain <color=#00FF00FF>green green</color>";
    const TextLayoutInfo info = text.Inspect(rich, s);
    ASSERT_GE(info.lines.size(), 3u);
    EXPECT_EQ(info.plain, U"red red red red plain green green");
    const engine::TextImage& img = text.Render(rich, s);
    ASSERT_TRUE(img.texture);
    EXPECT_TRUE(img.coloured);
    EXPECT_EQ(img.color, engine::Color(1, 1, 1, 1));  // drawn untinted: the colours are in the pixels
    device->BeginFrame(engine::Color::Black());
    device->DrawTexture(img.texture.get(), {0, 0, img.size.x, img.size.y});
    device->EndFrame();
    const engine::Bitmap b = device->ReadPixels();
    const int advance = static_cast<int>(img.size.y) / static_cast<int>(info.lines.size());
    auto expected = [&](int index) {
        if (index < 15) {
            return engine::Color(1, 0, 0);
        }
        return index < 22 ? engine::Color(1, 1, 1) : engine::Color(0, 1, 0);
    };
    int checked = 0;
    for (std::size_t k = 0; k < info.lines.size(); ++k) {
        const engine::TextLineInfo& line = info.lines[k];
        for (const engine::TextRunInfo& run : line.runs) {
            const engine::Color want = expected(run.first);
            for (int x = line.x + run.x; x < line.x + run.x + run.width; ++x) {
                for (int y = static_cast<int>(k) * advance; y < static_cast<int>(k + 1) * advance; ++y) {
                    const engine::Color c = b.At(x, y);
                    const float ink = std::max({c.r, c.g, c.b});
                    if (ink < 0.5f) {
                        continue;
                    }
                    // Edges are the colour times the coverage over black: compare the hue.
                    ++checked;
                    EXPECT_NEAR(c.r / ink, want.r, 0.05f) << "line " << k << " x " << x;
                    EXPECT_NEAR(c.g / ink, want.g, 0.05f) << "line " << k << " x " << x;
                    EXPECT_NEAR(c.b / ink, want.b, 0.05f) << "line " << k << " x " << x;
                }
            }
        }
    }
    EXPECT_GT(checked, 200);
    text.SetDevice(nullptr);
}

TEST(TextEllipsis, CutBlocksEndWithAnEllipsisAtTheParagraphEnd) {
    TextCache& text = TextCache::Instance();
    struct Case {
        const char* text;
        int maxLines;
        bool rtl;
    };
    for (const Case& c : {Case{"Every hit takes one point off a brick and a brick at zero breaks", 2, false},
                          Case{"كل إصابة تنقص نقطة واحدة من الطوبة وتنكسر الطوبة عند الصفر", 2, true},
                          Case{"Supercalifragilisticexpialidocious", 1, false}}) {
        TextStyle s = WrapStyle(200, 28);
        s.maxLines = c.maxLines;
        const TextLayoutInfo info = text.Inspect(c.text, s);
        ASSERT_EQ(info.lines.size(), static_cast<std::size_t>(c.maxLines)) << c.text;
        EXPECT_TRUE(info.ellipsised) << c.text;
        EXPECT_LE(info.width, 200) << c.text;
        const auto& runs = info.lines.back().runs;
        // "…" sits at the end the paragraph reads towards.
        EXPECT_TRUE(c.rtl ? runs.front().ellipsis : runs.back().ellipsis) << c.text;
        EXPECT_TRUE(text.MeasureBlock(c.text, s).ellipsised);
    }
    // A text that fits keeps every line and no "…".
    TextStyle s = WrapStyle(200, 28);
    s.maxLines = 3;
    EXPECT_FALSE(text.MeasureBlock("Short text", s).ellipsised);
}

}  // namespace
