/*
 * Checks the UI from end to end, once for drawing and once for input. The first test renders a
 * canvas tree to an offscreen device and samples pixels of the result; the second injects pointer
 * events into the loop and watches a button react. Both use process-wide services such as the UI
 * renderer, resource roots and input state, so the setup and the calls at the end of each test
 * matter to tests that run afterwards.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using namespace engine::ui;

namespace {
Node* Box(Node* parent, const char* name, Vector2 at, Vector2 size, Color color) {
    Node* n = CreateRectNode(parent, name, at, size);
    n->AddBehaviour<Image>()->color = color;
    return n;
}

// The point is truncated to a whole pixel, so 57.5 reads column 57. The tolerance, about 15 of 255
// levels, absorbs rounding in blending.
void ExpectColor(const Bitmap& b, Vector2 p, Color c, float eps = 0.06f) {
    Color got = b.At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_NEAR(got.r, c.r, eps) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(got.g, c.g, eps) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(got.b, c.b, eps) << "at " << p.x << "," << p.y;
}
}  // namespace

// A 375 × 812 screen: half a pixel per canvas unit, canvas (0, 0) at pixel (187.5, 406).
TEST(UiRenderPass, DrawsTreeOrderWithMasksGroupsSlicesAndText) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path / "fixtures");
    std::filesystem::copy_file(testing_support::TestSourceDir() / "engine" / "ui" / "fixtures" / "frame.svg",
                               dir.path / "fixtures" / "frame.svg");
    // Sprite names are looked up below this folder; the default roots are put back at the end of
    // the test.
    Resources::SetRoots({dir.path});
    auto device = CreateOffscreenRenderDevice(375, 812);
    {
        // The renderer refers to the device, so this block makes sure the renderer and the world
        // are gone before the device is.
        Renderer renderer(*device);
        UiRenderer::Register();
        testing_support::TestWorld w;
        Node* root = w.Make("Canvas");
        root->AddBehaviour<Canvas>();
        Node* back = CreateStretchNode(root, "Back");
        // A known backdrop: clipped areas must read black, and half-opaque white over it must read
        // 0.5.
        back->AddBehaviour<Image>()->color = Color::Black();

        Box(root, "Green", {-200, 400}, {200, 200}, {0, 1, 0});
        Box(root, "Yellow", {-150, 400}, {100, 100}, {1, 1, 0});  // later sibling: on top

        Node* mask = CreateRectNode(root, "Mask", {200, 400}, {100, 100});
        // The mask's image still defines the clip area but isn't drawn itself.
        mask->AddBehaviour<Mask>()->showMaskGraphic = false;
        mask->AddBehaviour<Image>();
        Box(mask, "Wide", {0, 0}, {400, 100}, {0, 0, 1});

        Node* group = CreateRectNode(root, "Group", {0, -400}, {200, 200});
        group->AddBehaviour<CanvasGroup>()->alpha = 0.5f;
        Box(group, "White", {0, 0}, {200, 200}, Color::White());

        Node* slice = Box(root, "Slice", {0, 0}, {300, 150}, Color::White());
        auto* img = slice->GetBehaviour<Image>();
        img->SetSprite("fixtures/frame");
        img->SetSliced({10, 10, 10, 10});

        Node* label = CreateRectNode(root, "Label", {0, -700}, {300, 100});
        auto* text = label->AddBehaviour<Text>();
        text->SetText("UI 42");
        text->fontSize = 60;
        text->color = {1, 0, 0};  // the label's colour tints its glyphs

        renderer.RenderFrame(w.tree);
        Bitmap b = device->ReadPixels();
        ASSERT_FALSE(b.empty());

        // 130 pixels are 260 units, where only green lies (x -300 to -100); 75 pixels are 150
        // units, the middle of yellow (-200 to -100).
        ExpectColor(b, {187.5f - 130, 406 - 200}, {0, 1, 0});  // green, left of the yellow square
        ExpectColor(b, {187.5f - 75, 406 - 200}, {1, 1, 0});
        ExpectColor(b, {187.5f + 100, 406 - 200}, {0, 0, 1});       // the wide child inside its mask
        // 140 pixels are 280 units: within the wide child (0 to 400) but past the mask's edge at
        // 250.
        ExpectColor(b, {187.5f + 100 + 40, 406 - 200}, {0, 0, 0});  // and clipped outside it
        ExpectColor(b, {187.5f, 406 + 200}, {0.5f, 0.5f, 0.5f});    // half-opaque white on black
        // The sliced frame keeps 10-unit (5-pixel) red borders; the middle stretches green.
        ExpectColor(b, {187.5f - 75 + 2, 406}, {1, 0, 0});
        // The frame is 150 by 75 pixels, so its edges lie 75 and 37.5 from the centre. Two pixels
        // in is still border; twelve is past it.
        ExpectColor(b, {187.5f - 75 + 12, 406}, {0, 1, 0});
        ExpectColor(b, {187.5f, 406 - 37.5f + 2}, {1, 0, 0});
        ExpectColor(b, {187.5f, 406 - 37.5f + 12}, {0, 1, 0});

        int lit = 0;
        int white = 0;
        // The label's centre is 700 units, or 350 pixels, below the middle, and it is 50 pixels
        // high and 150 wide; the loops cover just that area.
        for (int y = 406 + 325; y < 406 + 375; ++y) {
            for (int x = 187 - 75; x < 187 + 75; ++x) {
                const Color c = b.At(x, y);
                lit += c.r > 0.5f ? 1 : 0;
                white += c.r > 0.5f && c.g > 0.5f ? 1 : 0;
            }
        }
        // Counting lit pixels avoids depending on exact glyph shapes. Red without green proves the
        // tint was applied.
        EXPECT_GT(lit, 50);
        EXPECT_EQ(white, 0) << "text drawn white, not in its colour";
        UiRenderer::Unregister();
    }
    Resources::UseDefaultRoots();
}

TEST(UiSystemInput, InjectedPointerReachesAButton) {
    testing_support::TestWorld w;
    // At this size one canvas unit is one pixel, so the button's centre is at pixel (375, 812).
    Screen::SetSize(750, 1624);
    Input::Reset();
    EventSystem::Main().Reset();
    Input::Attach(w.loop);
    UiSystem::Attach(w.loop, w.tree);
    Node* root = w.Make("Canvas");
    root->AddBehaviour<Canvas>();
    Node* n = CreateRectNode(root, "Button", {0, 0}, {200, 100});
    n->AddBehaviour<Image>();
    int clicks = 0;
    n->AddBehaviour<Button>()->onClick.Add([&] { ++clicks; });

    Input::InjectPointerDown({375, 812});
    w.Step();
    EXPECT_NEAR(n->localScale().x, 0.95f, 1e-6);
    // Five pixels right and three down is still inside the 200 by 100 button, so it counts as a
    // click.
    Input::InjectPointerUp({380, 815});
    w.Step();
    EXPECT_EQ(clicks, 1);
    // A second finger while the first is down is ignored, its lift included.
    Input::InjectPointerDown({375, 812}, 0);
    // The second finger lands and lifts in the screen corner, off the button. If its lift ended
    // the first finger's press, the click count would stay at one.
    Input::InjectPointerDown({10, 10}, 1);
    Input::InjectPointerUp({10, 10}, 1);
    w.Step();
    Input::InjectPointerUp({375, 812}, 0);
    w.Step();
    EXPECT_EQ(clicks, 2);
    Input::Reset();
    UiRenderer::Unregister();
}
