/*
 * Checks the camera's mapping between screen pixels and world points, and the rule that sets its
 * orthographic size from the screen's shape. The rule is tested first as a plain function, then
 * through a live CameraRate that reacts to activation, focus and resize events. Screen and
 * Platform are global, so the tests set the screen size through a guard that puts it back.
 */
#include "tests/support/TestWorld.h"

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRate.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

// Reads the old size in the initialisers, before the body changes it, and restores it on
// destruction, also when a test returns early.
struct ScreenSize {
    explicit ScreenSize(int w, int h) : oldW(engine::Screen::width()), oldH(engine::Screen::height()) {
        engine::Screen::SetSize(w, h);
    }
    ~ScreenSize() { engine::Screen::SetSize(oldW, oldH); }
    int oldW, oldH;
};

TEST(RenderCamera, ScreenAndWorldRoundTrip) {
    ScreenSize screen(1080, 2340);
    testing_support::TestWorld world;
    engine::Node* n = world.Make("Main Camera");
    n->SetLocalPosition({1.5f, -2.0f, -10});
    auto* cam = n->AddBehaviour<engine::Camera>();
    cam->orthographicSize = 7.8f;
    // The centre of the screen is the camera; the top edge is orthographicSize above it.
    EXPECT_NEAR(cam->ScreenToWorldPoint({540, 1170, 0}).x, 1.5f, 1e-4f);
    EXPECT_NEAR(cam->ScreenToWorldPoint({540, 0, 0}).y, -2.0f + 7.8f, 1e-4f);
    // Half the width is 7.8 * 1080 / 2340 = 3.6 units, so the left edge is at -2.1.
    EXPECT_NEAR(cam->ScreenToWorldPoint({0, 1170, 0}).x, 1.5f - 7.8f * 1080 / 2340, 1e-4f);
    for (Vector3 w : {Vector3{0, 0, 0}, Vector3{-3.2f, 5.5f, 0}, Vector3{3.6f, -7.8f, 0}}) {
        Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-4f);
        EXPECT_NEAR(back.y, w.y, 1e-4f);
    }
    EXPECT_EQ(engine::Camera::main(), cam);
}

TEST(RenderCameraRate, KeepsTheFieldWidthOnTallScreens) {
    struct Case {
        int w, h;
        float size;
    };
    // Screens taller than 2340 / 1080 = 2.1666667 scale the size to keep a half width of 3.6:
    // 1080x2400 gives 8.0 and 1000x3000 gives 10.8. Other shapes, and an empty screen, stay at
    // 7.8.
    const Case cases[] = {{1080, 2400, 8.0f},
                          {1080, 1920, 7.8f},
                          {1080, 2340, 7.8f},
                          {750, 1624, 7.8f},
                          {1000, 3000, 7.8f * 3.0f / 2.1666667f},
                          {2000, 1000, 7.8f},
                          {0, 0, 7.8f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::CameraRate::OrthographicSizeFor(c.w, c.h), c.size, 1e-3f) << c.w << "x" << c.h;
    }
}

TEST(RenderCameraRate, AppliesOnActivationAndThreeFramesAfterFocusReturns) {
    ScreenSize screen(1080, 1920);
    testing_support::TestWorld world;
    engine::Node* n = world.Make("Main Camera");
    // Inactive while the behaviours are added, so activation finds both in place.
    n->SetActive(false);
    auto* cam = n->AddBehaviour<engine::Camera>();
    n->AddBehaviour<engine::CameraRate>();
    n->SetActive(true);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.8f);

    engine::Screen::SetSize(1080, 2400);  // e.g. the window changed while the app was away
    // A new screen size without an event leaves the camera alone.
    world.Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.8f);
    engine::Platform::Instance().onFocusGained.Fire();
    world.Step(2);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.8f);
    world.Step();
    EXPECT_NEAR(cam->orthographicSize, 8.0f, 1e-4f);

    // A resize applies at once; a destroyed camera no longer listens.
    engine::Screen::SetSize(1080, 1920);
    engine::Platform::Instance().onResized.Fire();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.8f);
    const int listeners = engine::Platform::Instance().onFocusGained.Count();
    n->Destroy();
    // Destroy takes effect at the end of a frame, so the listener count drops after this step.
    world.Step();
    EXPECT_EQ(engine::Platform::Instance().onFocusGained.Count(), listeners - 1);
}

}  // namespace
