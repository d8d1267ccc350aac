/*
 * Sends simulated touches through the event system and checks which node gets the down, up and
 * click. Touchable nodes write to one log in the UiWorld, so a single comparison covers the
 * receiver and the order, and a touch that hits nothing simply adds no lines. Points are canvas
 * units from the centre with y up, which the UiWorld turns into screen pixels. The button and
 * toggle tests use the same touches but read the widget's state, callbacks and scale instead of
 * the log.
 */
#include "tests/engine/ui/UiTestKit.h"
#include "tests/support/SoundLog.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;
using Lines = std::vector<std::string>;
using ui_test::UiWorld;

TEST(UiEventRouting, TopmostElementTakesDownUpAndClick) {
    UiWorld ui;
    ui.Touchable("back", {0, 0}, {400, 400});
    Node* front = ui.Touchable("front", {50, 0}, {100, 100});
    // A child is drawn after its parent, so it is on top of it.
    ui.Touchable("child", {0, 0}, {20, 20}, front);

    // Front covers x 0 to 100 and its child x 40 to 60, so 90 hits front alone and 50 hits the
    // child. Back reaches only from -200 to 200, which leaves 300 empty.
    ui.Tap({90, 0});
    ui.Tap({50, 0});
    ui.Tap({-150, 0});
    ui.Tap({300, 0});  // over nothing
    EXPECT_EQ(ui.log, (Lines{"front.down", "front.up", "front.click", "child.down", "child.up", "child.click",
                             "back.down", "back.up", "back.click"}));
}

TEST(UiEventRouting, HandlerIsFoundAboveTheCatchingGraphic) {
    UiWorld ui;
    Node* button = ui.Touchable("button", {0, 0}, {200, 80});
    Node* label = CreateRectNode(button, "Label", {0, 0}, {200, 80});
    label->AddBehaviour<Text>();  // catches, has no handler of its own
    // The label is hit first; the search then climbs to its parent, whose probe takes the whole
    // touch.
    ui.Tap({0, 0});
    EXPECT_EQ(ui.log, (Lines{"button.down", "button.up", "button.click"}));

    // Without raycast target the label lets the touch through to what is below.
    ui.log.clear();
    label->GetBehaviour<Text>()->raycastTarget = false;
    // The button's own image covers the same area and would still catch the tap, so both graphics
    // have to let it through.
    button->GetBehaviour<Image>()->raycastTarget = false;
    // A new node is the last sibling and would lie on top of the button. Moved to the front of the
    // order it is drawn below, so it can only be reached through the button.
    ui.Touchable("under", {0, 0}, {300, 300})->SetAsFirstSibling();
    ui.Tap({0, 0});
    EXPECT_EQ(ui.log, (Lines{"under.down", "under.up", "under.click"}));
}

// One mix of group flags and the node that should take a tap at the centre, where "below" and
// "inside" overlap.
struct GroupCase {
    bool blocksRaycasts;
    bool interactable;
    bool active;
    const char* expectedTaker;
};

class UiEventRoutingGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(UiEventRoutingGroups, OnlyBlockingInteractableGroupsCatch) {
    const GroupCase c = GetParam();
    UiWorld ui;
    ui.Touchable("below", {0, 0}, {400, 400});
    Node* panel = CreateRectNode(ui.canvasNode, "Panel", {0, 0}, {400, 400});
    auto* group = panel->AddBehaviour<CanvasGroup>();
    group->Set(0.0f, c.interactable, c.blocksRaycasts);  // invisible groups still catch when asked to
    ui.Touchable("inside", {0, 0}, {100, 100}, panel);
    panel->SetActive(c.active);

    ui.Tap({0, 0});
    std::string taker(c.expectedTaker);
    EXPECT_EQ(ui.log, (Lines{taker + ".down", taker + ".up", taker + ".click"}));
}

// The first row has every flag on; each other row turns off exactly one, so a failure points at
// the flag responsible.
INSTANTIATE_TEST_SUITE_P(Cases, UiEventRoutingGroups,
                         ::testing::Values(GroupCase{true, true, true, "inside"},
                                           GroupCase{false, true, true, "below"},
                                           GroupCase{true, false, true, "below"},
                                           GroupCase{true, true, false, "below"}));

TEST(UiEventRouting, MaskHidesChildrenOutsideItsRect) {
    UiWorld ui;
    ui.Touchable("below", {0, 0}, {600, 600});
    Node* view = CreateRectNode(ui.canvasNode, "View", {0, 0}, {200, 200});
    view->AddBehaviour<Mask>();
    ui.Touchable("wide", {0, 0}, {500, 100}, view);
    // The view spans x -100 to 100 and its child -250 to 250. At 50 both contain the point; at 200
    // only the child does, so the touch falls to "below".
    ui.Tap({50, 0});   // inside the mask
    ui.Tap({200, 0});  // on the child, outside the mask
    EXPECT_EQ(ui.log, (Lines{"wide.down", "wide.up", "wide.click", "below.down", "below.up", "below.click"}));
}

TEST(UiEventRouting, RotatedAndScaledElementsUseTheirOwnRect) {
    UiWorld ui;
    Node* bar = ui.Touchable("bar", {0, 0}, {300, 20});
    bar->SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    // After the quarter turn the bar covers x -10 to 10 and y -150 to 150. The second tap would
    // have hit the unrotated bar and must now miss.
    ui.Tap({0, 100});
    ui.Tap({100, 0});
    EXPECT_EQ(ui.log, (Lines{"bar.down", "bar.up", "bar.click"}));

    ui.log.clear();
    // A zero scale has no inverse, so a screen point can't be mapped into the rect; the hit test
    // has to treat that as a miss.
    bar->SetLocalScale({0, 0, 1});  // scaled to nothing: catches nothing
    ui.Tap({0, 0});
    EXPECT_TRUE(ui.log.empty());
}

TEST(UiEventRouting, ReleaseElsewhereGivesUpWithoutClick) {
    UiWorld ui;
    ui.Touchable("a", {-100, 0}, {100, 100});
    ui.Touchable("b", {100, 0}, {100, 100});
    ui.Down({-100, 0});
    ui.Up({100, 0});  // the up goes to the pressed one, the click to nobody
    EXPECT_EQ(ui.log, (Lines{"a.down", "a.up"}));
}

TEST(UiButton, ClicksOnlyWhenReleasedInside) {
    UiWorld ui;
    SoundLog sound;
    // The button's cue reaches the log through its canvas, so this is set before the first touch.
    ui.canvas->sound = &sound;
    const std::vector<std::string>& sounds = sound.cues;
    Node* n = CreateRectNode(ui.canvasNode, "Button", {0, 0}, {200, 80});
    n->AddBehaviour<Image>();
    auto* button = n->AddBehaviour<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    ui.Down({0, 0});
    EXPECT_TRUE(button->isPressed());
    EXPECT_NEAR(n->localScale().x, 0.95f, 1e-6);
    // The rect ends 40 units above the centre, so this release is well outside: the press is
    // undone without a click.
    ui.Up({0, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_NEAR(n->localScale().x, 1.0f, 1e-6);

    ui.Down({0, 0});
    ui.Hold({0, 200});  // wanders off while held, comes back before the release
    // Still inside the 200 by 80 rect. Only the release point decides the click, not the path the
    // pointer took.
    ui.Up({90, 30});
    EXPECT_EQ(clicks, 1);
    // Two presses but one cue: the sound belongs to the click, not to the press.
    EXPECT_EQ(sounds, (std::vector<std::string>{"button"}));

    button->interactable = false;
    ui.Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(n->localScale().x, 1.0f, 1e-6);  // no press feedback either

    button->interactable = true;
    // With no sound name the click still counts, but the number of cues stays at one.
    button->clickSound.clear();
    ui.Tap({0, 0});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST(UiButton, HidingAPressedButtonRestoresItsScale) {
    UiWorld ui;
    Node* n = CreateRectNode(ui.canvasNode, "Button", {0, 0}, {200, 80});
    // A starting scale other than 1 shows that the button restores the scale it had before the
    // press, not a fixed 1.
    n->SetLocalScale({2, 2, 1});
    n->AddBehaviour<Image>();
    auto* button = n->AddBehaviour<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    ui.Down({0, 0});
    n->SetActive(false);
    EXPECT_NEAR(n->localScale().x, 2.0f, 1e-6);
    // The release arrives after the button was hidden, so the earlier press must not turn into a
    // click.
    ui.Up({0, 0});
    EXPECT_EQ(clicks, 0);
}

TEST(UiToggle, ClickFlipsStateAndGraphic) {
    UiWorld ui;
    Node* n = CreateRectNode(ui.canvasNode, "Toggle", {0, 0}, {80, 80});
    n->AddBehaviour<Image>();
    Node* check = CreateRectNode(n, "Check", {0, 0}, {40, 40});
    auto* toggle = n->AddBehaviour<Toggle>();
    toggle->graphic = check;
    // Sets the starting state before anyone listens; the false second argument suppresses the
    // callback, as in the quiet call below.
    toggle->SetIsOn(false, false);
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&] { seen.push_back(toggle->isOn()); });
    EXPECT_FALSE(check->activeSelf());
    ui.Tap({0, 0});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    ui.Tap({0, 0});
    toggle->SetIsOn(true, false);  // quiet
    // Only the two taps are recorded. The quiet change adds no entry, yet the check graphic still
    // follows it.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->activeSelf());
}

TEST(UiEventRouting, TopCanvasWinsOverLowerOnes) {
    UiWorld ui;
    ui.Touchable("scene", {0, 0}, {300, 300});
    Node* overlayRoot = ui.world.Make("Overlay");
    overlayRoot->AddBehaviour<Canvas>()->sortingOrder = 10;
    ui.Touchable("overlay", {0, 0}, {100, 100}, overlayRoot);
    // An overlay canvas made first but sorted higher still wins.
    overlayRoot->SetSiblingIndex(0);
    // Both elements contain the centre, so the sorting order decides. At 120 the touch is beyond
    // the overlay's 50-unit half width, and the lower canvas gets it.
    ui.Tap({0, 0});
    ui.Tap({120, 0});
    EXPECT_EQ(ui.log, (Lines{"overlay.down", "overlay.up", "overlay.click", "scene.down", "scene.up",
                             "scene.click"}));
}
