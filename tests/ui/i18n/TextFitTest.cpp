// A label's fitting (shrink, then wrap, then "…"), its placement by text direction and the reuse
// of its block while nothing changes.

#include "tests/support/AllocationCount.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using engine::TextCache;
using engine::Vector2;
using engine::ui::Text;

// A label in its own rect on the 750 × 1624 reference canvas (one pixel per canvas unit).
struct Label {
    explicit Label(Vector2 size) {
        engine::Screen::SetSize(750, 1624);
        engine::Node* root = world.Make("Canvas");
        root->AddBehaviour<engine::ui::Canvas>();
        text = engine::ui::CreateRectNode(root, "Label", {}, size)->AddBehaviour<Text>();
        text->fontSize = 36.0f;
        text->minFontSize = 20.0f;
    }
    engine::TextImage Block() {
        const engine::TextStyle st = text->DrawStyle(1.0f);
        return TextCache::Instance().MeasureBlock(text->text, st);
    }
    testing_support::TestWorld world;
    Text* text = nullptr;
};

TEST(TextFit, ShrinksThenWrapsThenCutsInThatOrder) {
    Label label({240, 100});
    label.text->fit = true;
    struct Case {
        const char* text;
        bool shrunk, wrapped, cut;
    };
    for (const Case& c :
         {Case{"OK", false, false, false},                              // fits as it is
          Case{"Continue now", true, false, false},                     // smaller, one line
          Case{"Remove the bottom line of bricks", true, true, false},  // then two lines
          Case{"Remove the three bottom lines of bricks and keep playing until the end", true, true, true}}) {
        label.text->SetText(c.text);
        const engine::TextStyle st = label.text->DrawStyle(1.0f);
        const engine::TextImage block = label.Block();
        EXPECT_EQ(st.pixelSize < 36, c.shrunk) << c.text;
        EXPECT_EQ(block.lineCount > 1, c.wrapped) << c.text;
        EXPECT_EQ(block.ellipsised, c.cut) << c.text;
        EXPECT_GE(st.pixelSize, 20) << c.text;
        EXPECT_LE(block.size.x, 240.0f) << c.text;
        EXPECT_LE(block.size.y, 100.0f) << c.text;
        // Wrapping comes only after shrinking to the floor failed on one line.
        if (c.wrapped) {
            engine::TextStyle oneLine = st;
            oneLine.pixelSize = 20;
            oneLine.maxWidth = 0;
            EXPECT_GT(TextCache::Instance().Measure(c.text, oneLine).x, 240.0f) << c.text;
        }
    }
    // Without wrapping the cut comes straight after shrinking.
    label.text->wrap = false;
    label.text->SetText("Remove the bottom line of bricks");
    EXPECT_EQ(label.Block().lineCount, 1);
    EXPECT_TRUE(label.Block().ellipsised);
    // A label not marked to fit keeps its size and spills out.
    label.text->fit = false;
    EXPECT_EQ(label.text->DrawStyle(1.0f).pixelSize, 36);
    EXPECT_GT(label.Block().size.x, 240.0f);
}

TEST(TextFit, ThaiAndArabicFitTheirBoxToo) {
    Label label({240, 100});
    label.text->fit = true;
    for (const char* s : {"ลบแถวล่างสุดของอิฐออกจากสนาม", "أزل الصفوف الثلاثة السفلية من الطوب"}) {
        label.text->SetText(s);
        const engine::TextImage block = label.Block();
        EXPECT_LE(block.size.x, 240.0f) << s;
        EXPECT_LE(block.size.y, 100.0f) << s;
        EXPECT_FALSE(block.ellipsised) << s;
    }
}

// Columns of the screen that hold text ink.
std::pair<int, int> InkSpan(const engine::Bitmap& b) {
    int left = b.width, right = -1;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (b.At(x, y).r > 0.5f) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST(TextPlacement, RightToLeftTextStartsAtTheRightOfItsRect) {
    auto device = engine::CreateOffscreenRenderDevice(750, 200);
    TextCache::Instance().SetDevice(device.get());
    Label label({700, 100});
    label.text->alignment = engine::ui::TextAnchor::MiddleLeft;
    engine::ui::UiDrawContext ctx{*device, engine::TextureCache::Instance(), TextCache::Instance(), 200.0f,
                                  1.0f};
    // The rect is centred on (375, 100) of the screen: it spans x 25..725.
    engine::Affine world = engine::Affine::TRS({375, 100, 0}, {}, {1, 1, 1});
    auto draw = [&](const char* s) {
        label.text->SetText(s);
        device->BeginFrame(engine::Color::Black());
        label.text->Draw(ctx, world, 1.0f);
        device->EndFrame();
        return InkSpan(device->ReadPixels());
    };
    const auto latin = draw("Level Pass");
    const auto arabic = draw("تذكرة المستويات");
    EXPECT_LT(latin.first, 40);
    EXPECT_GT(arabic.second, 710);
    EXPECT_GT(arabic.first, 375);
    TextCache::Instance().SetDevice(nullptr);
}

TEST(TextReuse, AnUnchangedLabelIsDrawnWithoutLayoutOrAllocation) {
    auto device = engine::CreateNullRenderDevice(750, 1624);
    TextCache& cache = TextCache::Instance();
    cache.SetDevice(device.get());
    cache.Clear();  // blocks of earlier tests would be swept during the count
    Label label({240, 100});
    label.text->fit = true;
    label.text->SetText("<color=#E9CB23>Remove</color> the bottom line of bricks now");
    engine::ui::UiDrawContext ctx{*device, engine::TextureCache::Instance(), cache, 1624.0f, 1.0f};
    const engine::Affine world = engine::Affine::TRS({375, 812, 0}, {}, {1, 1, 1});

    engine::TextRenderer* world3d = label.world.Make("World")->AddBehaviour<engine::TextRenderer>();
    world3d->text = "ด่านที่ 12";
    const engine::WorldView view{*device, engine::TextureCache::Instance(), cache, {750, 1624}, {0, 0},
                                 100.0f};

    label.text->Draw(ctx, world, 1.0f);
    world3d->Draw(view);
    const int blocks = cache.cachedCount();
    {
        testing_support::AllocationCount count;
        for (int frame = 0; frame < 90; ++frame) {                            // three sweeps of the cache
            label.text->color.a = 0.5f + 0.005f * static_cast<float>(frame);  // a fade
            label.text->Draw(ctx, world, 1.0f);
            world3d->Draw(view);
            cache.EndFrame(30);
        }
        EXPECT_EQ(count.count(), 0);
    }
    EXPECT_EQ(cache.cachedCount(), blocks);
    // A change lays out again and keeps drawing.
    label.text->SetText("OK");
    label.text->Draw(ctx, world, 1.0f);
    EXPECT_EQ(cache.cachedCount(), blocks + 1);
    // Blocks the cache dropped are asked for again, never read.
    cache.Clear();
    label.text->Draw(ctx, world, 1.0f);
    world3d->Draw(view);
    EXPECT_EQ(cache.cachedCount(), 2);
    cache.SetDevice(nullptr);
}

}  // namespace
