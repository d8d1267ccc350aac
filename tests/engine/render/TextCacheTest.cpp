#include "tests/engine/render/TextInk.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/TextCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::TextCache;
using engine::TextStyle;

TextStyle Style(const char* family = "GodoB", int px = 32) {
    TextStyle s;
    s.family = family;
    s.pixelSize = px;
    return s;
}

TEST(TextFonts, GameFamiliesMapToNotoFaces) {
    EXPECT_NE(TextCache::FontFileFor("GodoB", false).find("CJK"), std::string::npos);
    EXPECT_NE(TextCache::FontFileFor("GodoB", false).find("Bold"), std::string::npos);
    EXPECT_NE(TextCache::FontFileFor("Pridi-Regular", false).find("Thai"), std::string::npos);
}

TEST(TextFonts, EveryScriptFallsBackToAFaceThatHasIt) {
    // Thai and Arabic are not in the default face; their width must come from a real Thai or Arabic
    // face (about the same in either family), not from missing-glyph boxes.
    TextCache& text = TextCache::Instance();
    for (const char* s : {"ด่านที่ 12", "المستوى 12"}) {
        const float godo = text.Measure(s, Style("GodoB")).x;
        const float thai = text.Measure(s, Style("Pridi-Regular")).x;
        EXPECT_GT(godo, 40.0f) << s;
        EXPECT_NEAR(godo / thai, 1.0f, 0.2f) << s;
    }
    EXPECT_GT(text.Measure("第12关 得分", Style("Pridi-Regular")).x, 100.0f);
}

// One open face per font face, resized for each text; the CJK collection stays closed until CJK
// text is laid out.
TEST(TextFonts, FacesOpenWhenNeededOncePerFaceForEverySize) {
    TextCache text;
    for (int px : {20, 44, 31}) {
        text.Measure("Level 12", Style("GodoB", px));
    }
    const std::vector<std::string> latin = text.openFontFiles();
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_EQ(latin[0].find("CJK"), std::string::npos) << latin[0];
    text.Measure("レベル 12", Style("GodoB", 31));
    text.Measure("第12关", Style("GodoB", 20));
    text.Measure("레벨 12", Style("GodoB", 44));
    const std::vector<std::string> cjk = text.openFontFiles();
    ASSERT_EQ(cjk.size(), 2u) << "one face for Chinese, Japanese and Korean";
    EXPECT_NE(cjk[1].find("CJK"), std::string::npos) << cjk[1];
}

// A face resized for another text must be drawn and measured at the size of each text.
TEST(TextFonts, ResizedFacesGiveTheSameBlocksAsFreshOnes) {
    auto device = engine::CreateOffscreenRenderDevice(400, 120);
    struct Case {
        const char* text;
        const char* family;
    };
    for (const Case& c :
         {Case{"Score 10", "GodoB"}, Case{"第12关", "GodoB"}, Case{"ด่านที่ 12", "Pridi-Regular"}}) {
        TextCache fresh;
        fresh.SetDevice(device.get());
        const engine::TextImage& expected = fresh.Render(c.text, Style(c.family, 24));
        ASSERT_TRUE(expected.texture) << c.text;
        const std::vector<bool> expectedInk = text_test::InkColumns(*device, expected);

        TextCache reused;
        reused.SetDevice(device.get());
        reused.Measure(c.text, Style(c.family, 24));  // laid out at 24, drawn after the resizes below
        reused.Measure(c.text, Style(c.family, 60));
        EXPECT_EQ(reused.Measure("Other 99", Style(c.family, 24)),
                  fresh.Measure("Other 99", Style(c.family, 24)));
        reused.Measure(c.text, Style(c.family, 9));
        const engine::TextImage& drawn = reused.Render(c.text, Style(c.family, 24));
        EXPECT_EQ(drawn.size, expected.size) << c.text;
        EXPECT_EQ(drawn.baseline, expected.baseline) << c.text;
        EXPECT_EQ(text_test::InkColumns(*device, drawn), expectedInk) << c.text;
        fresh.SetDevice(nullptr);
        reused.SetDevice(nullptr);
    }
}

TEST(TextLayout, WrapsAtSpacesAndBetweenChineseCharacters) {
    TextCache& text = TextCache::Instance();
    TextStyle s = Style();
    const float one = text.Measure("Break every brick", s).y;
    s.maxWidth = 120;
    for (const char* str : {"Break every brick before it lands", "每一块砖都要在落地之前打碎它们"}) {
        const engine::Vector2 size = text.Measure(str, s);
        EXPECT_LE(size.x, 120.0f) << str;
        EXPECT_GE(size.y, 2.5f * one) << str;
    }
    // A word longer than the box keeps a line of its own instead of looping or vanishing.
    EXPECT_GT(text.Measure("Supercalifragilistic", s).x, 120.0f);
    EXPECT_GT(text.Measure("a\nb", Style()).y, 1.5f * one);
    EXPECT_EQ(text.Measure("", Style()), engine::Vector2{});
}

// Which columns of a drawn block hold ink.

TEST(TextLayout, RightToLeftRunsAreShapedAndOrdered) {
    auto device = engine::CreateOffscreenRenderDevice(600, 200);
    TextCache& text = TextCache::Instance();
    text.SetDevice(device.get());
    // Joined Arabic letters are narrower than the same letters apart.
    const float joined = text.Measure("سلام", Style()).x;
    const float apart = text.Measure("س ل ا م", Style()).x - 3 * text.Measure(" ", Style()).x;
    EXPECT_LT(joined, apart);
    // An Arabic line reads from the right, so the number that ends it sits at its left edge.
    const std::vector<bool> line = text_test::InkColumns(*device, text.Render("مرحبا 12", Style()));
    const std::vector<bool> number = text_test::InkColumns(*device, text.Render("12", Style()));
    ASSERT_GT(line.size(), number.size());
    EXPECT_TRUE(std::equal(number.begin(), number.end(), line.begin()));
    text.SetDevice(nullptr);
}

TEST(TextCacheReuse, UnchangedTextIsNotRasterisedAgain) {
    auto device = engine::CreateOffscreenRenderDevice(8, 8);
    TextCache& text = TextCache::Instance();
    text.SetDevice(device.get());
    text.Clear();
    TextStyle s = Style();
    const engine::Texture* first = text.Render("Score 10", s).texture.get();
    ASSERT_NE(first, nullptr);
    s.color = engine::Color(1, 0, 0, 0.5f);  // tint and fades do not rasterise
    EXPECT_EQ(text.Render("Score 10", s).texture.get(), first);
    EXPECT_EQ(text.Render("Score 10", s).color, s.color);
    s.pixelSize = 40;
    EXPECT_NE(text.Render("Score 10", s).texture.get(), first);
    EXPECT_EQ(text.cachedCount(), 2);
    // Blocks nobody draws any more are dropped; ones drawn every frame stay.
    for (int frame = 0; frame < 300; ++frame) {
        text.Render("Score 10", s);
        text.EndFrame(60);
    }
    EXPECT_EQ(text.cachedCount(), 1);
    text.SetDevice(nullptr);
}

// The lookup key is built from views of the text and the style, field by field: every field that
// changes the pixels must give another block, and the same text in another buffer the same one.
TEST(TextCacheReuse, EveryStyleFieldThatShowsMakesItsOwnBlock) {
    auto device = engine::CreateNullRenderDevice(8, 8);
    TextCache& text = TextCache::Instance();
    text.SetDevice(device.get());
    const TextStyle base = Style();
    const char* kText = "Gold <color=#E9CB23>10</color>";
    const engine::TextImage* first = &text.Render(kText, base);
    const std::string copy = kText;  // another buffer, the same characters
    EXPECT_EQ(&text.Render(copy, base), first);
    EXPECT_NE(&text.Render("Gold <color=#E9CB23>11</color>", base), first);
    const struct {
        const char* field;
        void (*change)(TextStyle&);
    } cases[] = {
        {"family", [](TextStyle& s) { s.family = "Pridi-Regular"; }},
        {"pixel size", [](TextStyle& s) { s.pixelSize += 1; }},
        {"bold", [](TextStyle& s) { s.bold = true; }},
        {"alignment", [](TextStyle& s) { s.align = engine::TextAlign::Right; }},
        {"wrap width", [](TextStyle& s) { s.maxWidth = 90; }},
        {"line spacing", [](TextStyle& s) { s.lineSpacing = 1.2f; }},
        {"line limit", [](TextStyle& s) { s.maxLines = 1; }},
        {"tags read", [](TextStyle& s) { s.richText = true; }},
    };
    for (const auto& c : cases) {
        TextStyle s = base;
        c.change(s);
        EXPECT_NE(&text.Render(kText, s), first) << c.field;
    }
    // With colour tags the untagged text is baked in the style's colour; without tags it is a tint.
    TextStyle rich = base;
    rich.richText = true;
    const engine::TextImage* tagged = &text.Render(kText, rich);
    rich.color = engine::Color(1, 0, 0, 1);
    EXPECT_NE(&text.Render(kText, rich), tagged);
    TextStyle tinted = base;
    tinted.color = engine::Color(1, 0, 0, 1);
    EXPECT_EQ(&text.Render(kText, tinted), first);
    text.SetDevice(nullptr);
}

// Pinned blocks (the characters labels are built from) outlive the sweep that drops unused ones.
TEST(TextCacheReuse, PinnedBlocksAreNeverSwept) {
    auto device = engine::CreateNullRenderDevice(8, 8);
    TextCache& text = TextCache::Instance();
    text.SetDevice(device.get());
    text.Clear();
    const engine::TextImage* pinned = &text.Render("7", Style(), TextCache::Keeping::Pinned);
    text.Render("8", Style());
    text.Render("7", Style("GodoB", 20));  // the same character at another size is another block
    EXPECT_EQ(text.cachedCount(), 3);
    for (int frame = 0; frame < 300; ++frame) {
        text.EndFrame(60);
    }
    EXPECT_EQ(text.cachedCount(), 1);
    EXPECT_EQ(&text.Render("7", Style()), pinned);
    text.SetDevice(nullptr);
}

TEST(TextCacheReuse, WithoutPixelsOnlyTheSizeIsKnown) {
    auto device = engine::CreateNullRenderDevice(100, 100);
    TextCache& text = TextCache::Instance();
    text.SetDevice(device.get());
    const engine::TextImage& img = text.Render("Null device", Style());
    ASSERT_TRUE(img.texture);
    EXPECT_EQ(static_cast<float>(img.texture->width()), img.size.x);
    EXPECT_EQ(img.size, text.Measure("Null device", Style()));
    text.SetDevice(nullptr);
}

}  // namespace
