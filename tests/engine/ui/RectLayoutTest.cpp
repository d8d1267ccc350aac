#include "tests/engine/ui/UiTestKit.h"

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;
using ui_test::UiWorld;

namespace {
void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

TEST(UiRectLayout, StretchFollowsParentAndKeepsMargins) {
    UiWorld ui;
    Node* panel = CreateRectNode(ui.canvasNode, "Panel", {0, 0}, {600, 800});
    Node* body = panel->CreateChild("Body");
    RectTransform* rt = RectOf(body);
    rt->Stretch(10, 20, 30, 40);
    ExpectNear(rt->size(), {560, 740});
    ExpectNear(rt->rect().min, {-280, -370});
    // The rect sits between the margins of the parent's rect (-300..300, -400..400).
    ExpectNear(body->localPosition().xy() + rt->rect().min, {-290, -380});

    RectOf(panel)->SetSizeDelta({400, 1000});
    ExpectNear(rt->size(), {360, 940});
    ExpectNear(body->localPosition().xy() + rt->rect().min, {-190, -480});
    ExpectNear(body->localPosition().xy() + rt->rect().max, {170, 460});
}

TEST(UiRectLayout, PivotAndCornerAnchorPlaceTheRect) {
    UiWorld ui;
    // Top-left corner of the canvas, pivot at the node's own top left, 20 in and 30 down.
    Node* n = CreateRectNode(ui.canvasNode, "Corner", {20, -30}, {100, 50}, {0, 1}, {0, 1});
    RectTransform* rt = RectOf(n);
    ExpectNear(rt->rect().min, {0, -50});
    ExpectNear(rt->rect().max, {100, 0});
    ScreenRect s = rt->ScreenBounds();
    EXPECT_NEAR(s.x, 20, 1e-3);
    EXPECT_NEAR(s.y, 30, 1e-3);
    EXPECT_NEAR(s.w, 100, 1e-3);
    EXPECT_NEAR(s.h, 50, 1e-3);
    // A centred pivot moves the rect, not the anchored position.
    rt->SetPivot({0.5f, 0.5f});
    ExpectNear(rt->anchoredPosition(), {20, -30});
    EXPECT_NEAR(rt->ScreenBounds().x, 20 - 50, 1e-3);
}

TEST(UiRectLayout, MovedNodeKeepsItsAnchoredPositionWhenTheParentResizes) {
    UiWorld ui;
    Node* bar = CreateRectNode(ui.canvasNode, "Bar", {0, 0}, {750, 150});
    Node* pin = CreateRectNode(bar, "Pin", {0, 0}, {10, 10}, {1, 1}, {1, 1});
    // A motion sets the local position directly.
    pin->SetLocalPosition({300, 50, 0});
    ExpectNear(RectOf(pin)->anchoredPosition(), {300 - 375, 50 - 75});
    RectOf(bar)->SetSizeDelta({500, 100});
    ExpectNear(RectOf(pin)->anchoredPosition(), {-75, -25});
    ExpectNear(pin->localPosition().xy(), {250 - 75, 50 - 25});
}

struct CanvasCase {
    int width;
    int height;
    float scale;
    float canvasHeight;
};

class UiCanvasScale : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(UiCanvasScale, ScalesByWidthAndAnchorsToScreenEdges) {
    const CanvasCase c = GetParam();
    UiWorld ui;
    Screen::SetSize(c.width, c.height);
    ui.canvas->Refresh();
    EXPECT_NEAR(Canvas::Scale(), c.scale, 1e-4);
    ExpectNear(RectOf(ui.canvasNode)->size(), {750, c.canvasHeight}, 1e-2f);

    // A 150-high top bar across the canvas and a 190-high bottom bar.
    Node* top = ui.canvasNode->CreateChild("Top");
    RectOf(top)->SetAnchors({0, 1}, {1, 1});
    RectOf(top)->SetPivot({0.5f, 1});
    RectOf(top)->SetSizeDelta({0, 150});
    RectOf(top)->SetAnchoredPosition({0, 0});
    Node* bottom = ui.canvasNode->CreateChild("Bottom");
    RectOf(bottom)->SetAnchors({0, 0}, {1, 0});
    RectOf(bottom)->SetPivot({0.5f, 0});
    RectOf(bottom)->SetSizeDelta({0, 190});
    RectOf(bottom)->SetAnchoredPosition({0, 0});

    ScreenRect t = RectOf(top)->ScreenBounds();
    EXPECT_NEAR(t.x, 0, 0.01);
    EXPECT_NEAR(t.y, 0, 0.01);
    EXPECT_NEAR(t.w, c.width, 0.01);
    EXPECT_NEAR(t.h, 150 * c.scale, 0.01);
    ScreenRect b = RectOf(bottom)->ScreenBounds();
    EXPECT_NEAR(b.yMax(), c.height, 0.01);
    EXPECT_NEAR(b.h, 190 * c.scale, 0.01);
    // Screen and canvas points convert both ways.
    Vector2 local = RectOf(top)->ScreenToLocal({c.width * 0.25f, 10});
    ExpectNear(RectOf(top)->LocalToScreen(local), {c.width * 0.25f, 10}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, UiCanvasScale,
                         ::testing::Values(CanvasCase{750, 1624, 1.0f, 1624.0f},
                                           CanvasCase{1080, 1920, 1.44f, 1333.333f},
                                           CanvasCase{375, 900, 0.5f, 1800.0f}));

TEST(UiRectLayout, ScreenResizeRelaysOutOnRefresh) {
    UiWorld ui;
    Node* top = CreateRectNode(ui.canvasNode, "Top", {0, -75}, {100, 150}, {0.5f, 1});
    EXPECT_NEAR(RectOf(top)->ScreenBounds().y, 0, 1e-3);
    Screen::SetSize(1080, 2400);
    ui.canvas->Refresh();
    EXPECT_NEAR(RectOf(top)->ScreenBounds().y, 0, 1e-2);
    EXPECT_NEAR(RectOf(top)->ScreenBounds().h, 150 * 1.44f, 1e-2);
}

// A canvas skips its per-frame layout pass while nothing it depends on changed; these are the
// changes no setter lays out by itself, so the next refresh must.
TEST(UiRectLayout, RefreshLaysOutAfterAReparentOrALateRect) {
    UiWorld ui;
    ui.canvas->Refresh();
    Node* wide = CreateRectNode(ui.canvasNode, "Wide", {0, 0}, {600, 100});
    Node* narrow = CreateRectNode(ui.canvasNode, "Narrow", {0, 0}, {200, 100});
    Node* pin = CreateRectNode(wide, "Pin", {0, 0}, {10, 10}, {1, 1}, {1, 1});
    ui.canvas->Refresh();
    ExpectNear(pin->localPosition().xy(), {300, 50});
    ui.canvas->Refresh();  // nothing changed: the skipped pass must leave it where it is
    ExpectNear(pin->localPosition().xy(), {300, 50});

    pin->SetParent(narrow, false);
    ui.canvas->Refresh();
    ExpectNear(pin->localPosition().xy(), {100, 50});
    ExpectNear(RectOf(pin)->anchoredPosition(), {0, 0});

    // A plain node that gets its rect transform later (no setter called), under a parent whose
    // pivot is its corner, so the default centre anchor is half the parent's size away.
    Node* corner = CreateRectNode(ui.canvasNode, "Corner", {0, 0}, {200, 100}, {0.5f, 0.5f}, {0, 0});
    Node* plain = corner->CreateChild("Plain");
    ui.canvas->Refresh();
    plain->AddBehaviour<RectTransform>();
    ui.canvas->Refresh();
    ExpectNear(plain->localPosition().xy(), {100, 50});
}
