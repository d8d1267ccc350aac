// The longest texts (the two longest help pages and the splash tutorial) in five scripts, each
// language on a phone screen of its own drawn through the UI pass. Every text must stay inside its
// box. With PLINKORA_TEXT_SHEET=sheet.png the screens are also written side by side as one sheet
// (and one by one as sheet_<LANG>.png), to look at:
//   PLINKORA_TEXT_SHEET=/tmp/text_sheet.png build/tests/test_i18n --gtest_filter='TextSheet*'

#include "tests/ui/i18n/TextBoxes.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Node.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "ui/TranslateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vector2;
using text_boxes::Box;

// The screen has the size of the reference canvas, so one canvas unit is one pixel and a box in
// canvas units can be compared with screen pixels without scaling.
constexpr int kWidth = 750;
constexpr int kHeight = 1624;
constexpr int kGap = 12;

// What was laid out, kept apart from the nodes so that the pixel check can still use it after the
// world is gone.
struct Placed {
    std::string name;
    Vector2 center;  // canvas units, origin at the screen centre, y up
    Vector2 size;
};

std::size_t CodePoints(const std::string& s) {
    // Counts the bytes that do not have the form 10xxxxxx, which is one per UTF-8 character: "é"
    // is the bytes C3 A9 and counts as 1. Pages are thus ranked by characters, not by bytes.
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The help pages of a language, longest first.
std::vector<std::string> LongestHelpPages(const TranslateManager& manager, LANGUAGE_TYPE language) {
    std::vector<std::string> keys;
    for (const auto& [key, text] : manager.LanguageMap(language)) {
        if (key.starts_with("HelpText")) {
            keys.push_back(key);
        }
    }
    // The sort is not stable, so pages of equal length may come in either order.
    std::sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
        return CodePoints(manager.GetTranslateText(a, language)) >
               CodePoints(manager.GetTranslateText(b, language));
    });
    return keys;
}

// Pixels that are text: every panel and the background are darker than this in all channels.
bool IsInk(Color c) {
    // The brightest channel decides. The background 0x14162B peaks at 0x2B (about 0.17) and the
    // panels 0x242850 at 0x50 (about 0.31), while both text colours reach 0xFF. A new panel colour
    // must stay below one half, or its margin counts as stray ink.
    return std::max({c.r, c.g, c.b}) > 0.5f;
}

TEST(TextSheet, LongestTextsStayInTheirBoxesOnScreen) {
    engine::Resources::UseDefaultRoots();
    TranslateManager manager;
    ASSERT_TRUE(manager.LoadData());
    const LANGUAGE_TYPE languages[] = {LANGUAGE_TYPE::AR, LANGUAGE_TYPE::TH, LANGUAGE_TYPE::JA,
                                       LANGUAGE_TYPE::DE, LANGUAGE_TYPE::RU};
    const char* sheetPath = std::getenv("PLINKORA_TEXT_SHEET");
    engine::Bitmap sheet;
    // Five columns of 750 with four gaps of 12 give 5 * 762 - 12 = 3798 pixels.
    sheet.width = static_cast<int>(std::size(languages)) * (kWidth + kGap) - kGap;
    sheet.height = kHeight;
    // All bytes start at 255, so the gaps between the screens stay opaque white. The cast comes
    // first so that the product is computed as size_t and not as int.
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255);

    engine::Screen::SetSize(kWidth, kHeight);
    int column = 0;
    for (LANGUAGE_TYPE language : languages) {
        const std::string code(LanguageName(language).value_or("?"));
        auto device = engine::CreateOffscreenRenderDevice(kWidth, kHeight);
        engine::Bitmap screen;
        // Declared outside the block below: the world and the renderer end with that block, before
        // the device they draw with, and the pixel check needs only the screen copy and this list.
        std::vector<Placed> texts;
        {
            engine::Renderer renderer(*device);
            renderer.clearColor = Color::FromHex(0x14162B);
            engine::ui::UiRenderer::Register();
            testing_support::TestWorld world;
            engine::Node* root = world.Make("Canvas");
            root->AddBehaviour<engine::ui::Canvas>();
            // Text and font are both asked for by explicit language, because the manager's current
            // language is never set here. Each label is also recorded in `texts`; ink outside the
            // recorded boxes is an error, so visible text has to be made through this lambda.
            auto label = [&](const std::string& key, Vector2 center, const Box& box, Color color,
                             engine::ui::TextAnchor anchor) {
                engine::Node* n = engine::ui::CreateRectNode(root, key, center, box.size);
                auto* text = n->AddBehaviour<engine::ui::Text>();
                text->SetText(manager.GetTranslateText(key, language));
                manager.ChangeFont(*text, language);
                text->fontSize = box.fontSize;
                text->minFontSize = box.minFontSize;
                text->bold = box.bold;
                text->color = color;
                text->alignment = anchor;
                text->fit = true;
                texts.push_back({key, center, box.size});
            };
            // The panel is 24 larger than the text box, 12 on each side. It is not recorded in
            // `texts`, as it holds no ink of its own.
            auto panel = [&](Vector2 center, Vector2 size) {
                engine::Node* n = engine::ui::CreateRectNode(root, "Panel", center, size + Vector2{24, 24});
                n->AddBehaviour<engine::ui::Image>()->color = Color::FromHex(0x242850);
            };
            const Color gold = Color::FromHex(0xFFD84A);
            const Color body = Color::FromHex(0xF2F3FF);
            const Box heading{"heading 600x50", {600, 50}, 32, 22, true};
            label("Normal305", {0, 745}, text_boxes::kTitle, gold, engine::ui::TextAnchor::MiddleCenter);
            const std::vector<std::string> pages = LongestHelpPages(manager, language);
            ASSERT_GE(pages.size(), 2u);
            // Heading, then its text in a panel, one section under the other.
            float y = 660;
            // `y` is the centre line of the next heading and moves down with each call. The text
            // box starts 20 below the heading; after it come 12 of panel margin, 20 of space and
            // half a heading. A box of height H therefore moves `y` by 102 + H, so sections cannot
            // overlap.
            auto section = [&](const std::string& title, const std::string& key, const Box& box,
                               engine::ui::TextAnchor anchor) {
                label(title, {0, y}, heading, gold, engine::ui::TextAnchor::MiddleLeft);
                const Vector2 center{0, y - heading.size.y / 2 - 20 - box.size.y / 2};
                panel(center, box.size);
                label(key, center, box, body, anchor);
                y = center.y - box.size.y / 2 - 12 - 20 - heading.size.y / 2;
            };
            for (std::size_t k = 0; k < 2; ++k) {
                // Drops the eight characters of "HelpText" and keeps the suffix: "HelpText12"
                // takes its heading from "HelpTitle12". The prefix filter on the keys makes the
                // cut valid.
                section("HelpTitle" + pages[k].substr(8), pages[k], text_boxes::kHelp,
                        engine::ui::TextAnchor::UpperLeft);
            }
            section("Normal156", "Normal131", text_boxes::kMessage, engine::ui::TextAnchor::MiddleCenter);

            renderer.RenderFrame(world.tree);
            screen = device->ReadPixels();
            engine::ui::UiRenderer::Unregister();
        }
        ASSERT_EQ(screen.width, kWidth);
        ASSERT_EQ(screen.height, kHeight);

        // Ink only inside the text boxes, and some in each.
        auto inside = [&](const Placed& t, int x, int y) {
            // Canvas y points up from the centre and pixel y points down from the top, so y
            // changes sign. One pixel of slack is left on each side for soft edges: the first
            // heading, centre (0, 660) and size 600 x 50, accepts x 74..676 and y 126..178.
            const float left = kWidth / 2.0f + t.center.x - t.size.x / 2 - 1;
            const float top = kHeight / 2.0f - t.center.y - t.size.y / 2 - 1;
            return x >= left && x <= left + t.size.x + 2 && y >= top && y <= top + t.size.y + 2;
        };
        std::vector<int> inkPerText(texts.size(), 0);
        int stray = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!IsInk(screen.At(x, y))) {
                    continue;
                }
                bool placed = false;
                // No early exit: a pixel where two boxes meet counts for both, and it is stray
                // only when no box holds it.
                for (std::size_t k = 0; k < texts.size(); ++k) {
                    if (inside(texts[k], x, y)) {
                        ++inkPerText[k];
                        placed = true;
                    }
                }
                stray += placed ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0) << code << ": text drawn outside its box";
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // A few bright pixels are not enough; a text has to leave more than 100 to count as
            // shown.
            EXPECT_GT(inkPerText[k], 100) << code << " " << texts[k].name << " shows nothing";
        }

        const int left = column * (kWidth + kGap);
        for (int y = 0; y < kHeight; ++y) {
            // Copies row by row because the sheet's rows are longer than the screen's. This relies
            // on four bytes per pixel and no padding in both bitmaps, and on the size checks
            // above.
            std::memcpy(&sheet.pixels[(static_cast<std::size_t>(y) * sheet.width + left) * 4],
                        &screen.pixels[static_cast<std::size_t>(y) * kWidth * 4],
                        static_cast<std::size_t>(kWidth) * 4);
        }
        if (sheetPath) {
            std::filesystem::path one(sheetPath);
            // For a sheet path of /tmp/text_sheet.png and the code "AR" this gives
            // /tmp/text_sheet_AR.png.
            one.replace_filename(one.stem().string() + "_" + code + ".png");
            EXPECT_TRUE(screen.SavePng(one));
        }
        ++column;
    }
    if (sheetPath) {
        EXPECT_TRUE(sheet.SavePng(sheetPath));
    }
}

}  // namespace
