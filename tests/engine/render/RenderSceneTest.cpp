/*
 * Draws whole scenes into an offscreen device and checks chosen pixels against the colours the
 * world should give there. The fixture attaches a Renderer to the test world's frame loop, so a
 * test places nodes, steps the world and then reads the bitmap. Between them the tests cover
 * placement, draw order, pictures that cannot be loaded, text alignment and UI passes. Resource
 * roots and UI passes are global state and have to be put back or removed before a test ends.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PolygonRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Bitmap;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

// 300 x 650 pixels with a camera at the origin showing 13 units of height: 50 pixels per unit, so
// world (x, y) is screen (150 + 50x, 325 - 50y).
constexpr int kW = 300;
constexpr int kH = 650;
// Dark but not black: its blue is 48 / 255, about 0.19, away from black. That exceeds Near's
// tolerance of 0.06, so a black sprite can be told from the background.
constexpr unsigned kBackground = 0x102030;

struct RenderScene : ::testing::Test {
    void SetUp() override {
        engine::Resources::SetRoots({testing_support::TestSourceDir() / "engine" / "render"});
        device = engine::CreateOffscreenRenderDevice(kW, kH);
        ASSERT_TRUE(device->HasPixels());
        renderer = std::make_unique<engine::Renderer>(*device);
        renderer->referenceWidth = 0;  // pictures at their own size
        engine::Node* cam = world.Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        auto* c = cam->AddBehaviour<engine::Camera>();
        // This is half the visible height, so 6.5 shows 13 units over 650 pixels.
        c->orthographicSize = 6.5f;
        c->backgroundColor = Color::FromHex(kBackground);
        // Hooks drawing into the frame loop, which is why stepping the world is enough to produce
        // a picture.
        renderer->Attach(world.loop, world.tree);
    }
    void TearDown() override {
        // Goes first, while the device it refers to and the loop it is attached to still exist.
        renderer.reset();
        engine::Resources::UseDefaultRoots();
    }

    engine::Node* At(const char* name, Vector3 p, float angle = 0) {
        engine::Node* n = world.Make(name);
        n->SetLocalPosition(p);
        n->SetLocalEulerAngles({0, 0, angle});
        return n;
    }
    // Screen y runs downward, so world y is subtracted: (2, 4) becomes (250, 125).
    static Vector2 Px(float x, float y) { return {150 + 50 * x, 325 - 50 * y}; }
    // Compares red, green and blue separately and ignores alpha. The default tolerance is about 15
    // steps of 255.
    static bool Near(Color c, unsigned rgb, float tolerance = 0.06f) {
        Color e = Color::FromHex(rgb);
        return std::abs(c.r - e.r) < tolerance && std::abs(c.g - e.g) < tolerance &&
               std::abs(c.b - e.b) < tolerance;
    }
    // The point must lie on the screen, with x from -3 up to but not including 3 and y within 6.5
    // of the centre, because there is no range check here.
    Color PixelAt(const Bitmap& b, float x, float y) {
        Vector2 p = Px(x, y);
        return b.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Columns holding pixels that are clearly not background inside a band of rows.
    static std::pair<int, int> InkColumns(const Bitmap& b, int y0, int y1) {
        // Start values that any ink replaces. With no ink the result is {width, -1}, where lo >
        // hi, and callers can test for that. Row y1 itself is not scanned.
        int lo = b.width, hi = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < b.width; ++x) {
                // The wider tolerance skips faint, blended edge pixels.
                if (!Near(b.At(x, y), kBackground, 0.15f)) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        return {lo, hi};
    }

    testing_support::TestWorld world;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(RenderScene, SpritesPolygonsAndLinesLandWhereTheWorldPutsThem) {
    auto* poly = At("Red", {-2, 4, 0})->AddBehaviour<engine::PolygonRenderer>();
    poly->points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    poly->color = Color::FromHex(0xFF0000);
    // Concave: an L whose notch must stay empty.
    auto* ell = At("L", {-2, 1, 0})->AddBehaviour<engine::PolygonRenderer>();
    ell->points = {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}};
    ell->color = Color::FromHex(0xFFFF00);
    auto* sprite = At("Green", {2, 4, 0})->AddBehaviour<engine::SpriteRenderer>();
    sprite->sprite = "fixtures/green_square";
    auto* turned = At("Turned", {2, 1, 0}, 45)->AddBehaviour<engine::SpriteRenderer>();
    turned->sprite = "fixtures/green_square";
    turned->color = Color(0, 0, 1, 1);  // tint: green times blue is black
    auto* line = At("Line", {0, 0, 0})->AddBehaviour<engine::LineRenderer>();
    line->positions = {{-2, -2, 0}, {2, -2, 0}};
    line->width = 0.2f;
    line->color = Color::White();

    world.Step(2);
    Bitmap b = device->ReadPixels();
    ASSERT_EQ(b.width, kW);
    EXPECT_TRUE(Near(PixelAt(b, -2, 4), 0xFF0000));
    EXPECT_TRUE(Near(PixelAt(b, -2.7f, 4), kBackground));
    EXPECT_TRUE(Near(PixelAt(b, -2.5f, 0.5f), 0xFFFF00));
    // The notch covers local 0 to 1 on both axes, which is x -2 to -1 and y 1 to 2 in the world,
    // so this is its middle.
    EXPECT_TRUE(Near(PixelAt(b, -1.5f, 1.5f), kBackground)) << "the L's notch is filled";
    EXPECT_TRUE(Near(PixelAt(b, 2, 4), 0x00FF00));
    EXPECT_TRUE(Near(PixelAt(b, 2, 1), 0x000000));
    // Inside the square's unturned corner, outside the turned one.
    EXPECT_TRUE(Near(PixelAt(b, 2.45f, 1.45f), kBackground));
    // With a side of 1 unit, the turned square reaches 0.707 from its centre along x, where an
    // unturned one would end at 0.5. A point 0.65 out is therefore covered only if the rotation
    // was applied.
    EXPECT_TRUE(Near(PixelAt(b, 2.65f, 1.0f), 0x000000));
    EXPECT_TRUE(Near(PixelAt(b, 0, -2), 0xFFFFFF));
    // The line is 0.2 wide and covers y -2.1 to -1.9, so this point is just below it. The next one
    // is past its end at x = 2.
    EXPECT_TRUE(Near(PixelAt(b, 0, -2.2f), kBackground));
    EXPECT_TRUE(Near(PixelAt(b, 2.2f, -2), kBackground));
}

TEST_F(RenderScene, DepthOrderIsSortingOrderThenZThenTree) {
    struct Case {
        int orderA, orderB;
        float zA, zB;
        unsigned top;
    };
    // A is red and made first, B is blue. The camera looks from z = -10, so a z of -1 is nearer
    // than 0.
    const Case cases[] = {
        {0, 0, 0, 0, 0x0000FF},   // same depth: the later node draws on top
        {1, 0, 0, 0, 0xFF0000},   // higher sorting order wins over tree order
        {0, 0, -1, 0, 0xFF0000},  // nearer the camera wins
        {0, 1, -1, 0, 0x0000FF},  // sorting order before z
    };
    for (const Case& c : cases) {
        engine::Node* a = At("A", {0, 0, c.zA});
        // No picture is set on either sprite, so each shows as a plain area of its colour.
        auto* ra = a->AddBehaviour<engine::SpriteRenderer>();
        ra->color = Color::FromHex(0xFF0000);
        ra->sortingOrder = c.orderA;
        engine::Node* b = At("B", {0, 0, c.zB});
        auto* rb = b->AddBehaviour<engine::SpriteRenderer>();
        rb->color = Color::FromHex(0x0000FF);
        rb->sortingOrder = c.orderB;
        world.Step();
        EXPECT_TRUE(Near(PixelAt(device->ReadPixels(), 0, 0), c.top))
            << "orders " << c.orderA << "/" << c.orderB << " z " << c.zA << "/" << c.zB;
        a->Destroy();
        b->Destroy();
        // Lets the destroyed pair leave the tree, so that they do not take part in the next case's
        // draw order.
        world.Step();
    }
}

TEST_F(RenderScene, MissingPictureLogsOnceAndDrawsNothing) {
    engine::LogCapture log;
    for (const char* path : {"fixtures/nothing_here", "fixtures/broken", "../escape"}) {
        // All three sit at the origin, so a single background pixel there shows that none of them
        // drew.
        At(path, {0, 0, 0})->AddBehaviour<engine::SpriteRenderer>()->sprite = path;
    }
    world.Step(3);
    EXPECT_TRUE(Near(PixelAt(device->ReadPixels(), 0, 0), kBackground));
    // One line per path, not one per frame: three frames with three bad paths would otherwise give
    // nine.
    EXPECT_EQ(log.Lines(), 3) << log.Text();
    EXPECT_TRUE(log.Contains("fixtures/nothing_here"));
    EXPECT_TRUE(log.Contains("fixtures/broken"));
}

TEST_F(RenderScene, TextInFourScriptsRendersAtItsAnchor) {
    struct Label {
        const char* text;
        const char* family;
        engine::TextAlign align;
        float x, y;
    };
    const Label labels[] = {
        {"Level 12", "GodoB", engine::TextAlign::Left, -2.5f, 5},
        {"ด่านที่ 12", "Pridi-Regular", engine::TextAlign::Left, -2.5f, 3},
        {"مرحبا 12", "GodoB", engine::TextAlign::Right, 2.5f, 1},
        {"第12关", "GodoB", engine::TextAlign::Center, 0, -1},
    };
    for (const Label& l : labels) {
        auto* t = At(l.text, {l.x, l.y, 0})->AddBehaviour<engine::TextRenderer>();
        t->text = l.text;
        t->family = l.family;
        t->alignment = l.align;
        t->fontSize = 0.6f;
        t->color = Color::FromHex(0xFFFFFF);
    }
    world.Step(2);
    Bitmap b = device->ReadPixels();
    for (const Label& l : labels) {
        const int row = static_cast<int>(Px(0, l.y).y);
        // The band is 30 pixels high, matching a font size of 0.6 at 50 pixels per unit. Labels
        // are 2 units, or 100 pixels, apart, so a band does not pick up its neighbours.
        auto [lo, hi] = InkColumns(b, row - 15, row + 15);
        ASSERT_LT(lo, hi) << l.text << ": no ink";
        const int anchor = static_cast<int>(Px(l.x, 0).x);
        EXPECT_GT(hi - lo, 30) << l.text;
        // The anchor is where the ink starts, ends or has its middle, depending on alignment:
        // columns 25, 275 and 150 here. The slack of 6 pixels allows for the blank space around
        // glyphs.
        if (l.align == engine::TextAlign::Left) {
            EXPECT_NEAR(lo, anchor, 6) << l.text;
        } else if (l.align == engine::TextAlign::Right) {
            EXPECT_NEAR(hi, anchor, 6) << l.text;
        } else {
            EXPECT_NEAR((lo + hi) / 2, anchor, 6) << l.text;
        }
    }
}

TEST_F(RenderScene, UiPassesDrawOverTheWorldUntilRemoved) {
    auto* sprite = At("World", {0, 0, 0})->AddBehaviour<engine::SpriteRenderer>();
    // Covers x from -2 to 2, so both points checked below, at -1 and 1, have red beneath them.
    sprite->size = {4, 4};
    sprite->color = Color::FromHex(0xFF0000);
    int calls = 0;
    const auto token = engine::RenderHooks::AddUiPass([&](engine::RenderContext& ctx) {
        ++calls;
        ctx.device.PushClip({0, 0, 150, static_cast<float>(kH)});  // left half only, never popped
        ctx.device.FillRect({0, 0, static_cast<float>(kW), static_cast<float>(kH)},
                            Color::FromHex(0x00FF00, 0.5f));
    });
    world.Step();
    Bitmap b = device->ReadPixels();
    EXPECT_TRUE(Near(PixelAt(b, -1, 0), 0x808000));  // half green over red
    EXPECT_TRUE(Near(PixelAt(b, 1, 0), 0xFF0000));
    EXPECT_EQ(device->clipDepth(), 0) << "a clip left by a pass is dropped at the end of the frame";
    // The pass captures a local counter by reference and the hook list outlives this test, so it
    // must be removed before returning. A token works once, and using it again returns false.
    EXPECT_TRUE(engine::RenderHooks::RemoveUiPass(token));
    EXPECT_FALSE(engine::RenderHooks::RemoveUiPass(token));
    world.Step();
    EXPECT_TRUE(Near(PixelAt(device->ReadPixels(), -1, 0), 0xFF0000));
    // Still 1 after a second frame, so the removed pass was not called again.
    EXPECT_EQ(calls, 1);
}

}  // namespace
