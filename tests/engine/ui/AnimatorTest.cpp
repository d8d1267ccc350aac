/*
 * Plays one shared half-second clip on an Animator and checks both the poses it writes and the
 * order of the events it reports. The fixture view appends clip events and end notices to a single
 * list, so one comparison covers content and order. Some tests move the animator by hand with
 * Advance; others step the whole world, which brings in the time scale and node activation.
 */
#include "tests/engine/ui/UiTestKit.h"

#include "engine/time/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;
using ui_test::UiWorld;

namespace {
ClipPtr Pop(bool loop = false) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pop";
    clip->length = 0.5f;
    clip->loop = loop;
    clip->Track("Panel", AnimProperty::PositionX, {{0, 0}, {0.5f, 100}})
        .Track("Panel", AnimProperty::Scale, {{0, 0.5f}, {0.5f, 1.5f}})
        .Track("Panel", AnimProperty::RotationZ, {{0, 0}, {0.5f, 90}})
        .Track("Panel", AnimProperty::Alpha, {{0, 0}, {0.5f, 1}})
        .Event(0.0f, "begin")
        .Event(0.5f, "end");
    return clip;
}

// The listeners capture this, so a view must stay at its address while its animator can fire. The
// node pointers refer into the UiWorld's tree and are usable only while that world lives.
struct AnimatedView {
    AnimatedView(UiWorld& ui, const std::string& name, bool unscaled) {
        root = CreateRectNode(ui.canvasNode, name, {}, {100, 100});
        panel = CreateRectNode(root, "Panel", {}, {50, 50});
        group = panel->AddBehaviour<CanvasGroup>();
        anim = root->AddBehaviour<Animator>();
        anim->useUnscaledTime = unscaled;
        anim->AddClip(Pop());
        anim->AddEventListener([this](const std::string& e) { events.push_back(e); });
        // The prefix tells the clip's end notice apart from its own "end" event in the shared
        // list.
        anim->AddEndListener([this](const std::string& c) { events.push_back("ended " + c); });
    }
    Node* root;
    Node* panel;
    CanvasGroup* group;
    Animator* anim;
    std::vector<std::string> events;
};
}  // namespace

TEST(UiAnimator, KeyframesDrivePositionScaleRotationAndAlpha) {
    UiWorld ui;
    AnimatedView v(ui, "View", false);
    ASSERT_TRUE(v.anim->Play("Pop"));
    EXPECT_NEAR(v.panel->localScale().x, 0.5f, 1e-5);  // the first pose is applied at once
    // Half of the 0.5 s clip, so each track sits midway: 0 to 100 gives 50, 0.5 to 1.5 gives 1.0.
    v.anim->Advance(0.25f);
    EXPECT_NEAR(RectOf(v.panel)->anchoredPosition().x, 50, 1e-3);
    EXPECT_NEAR(v.panel->localScale().y, 1.0f, 1e-5);
    EXPECT_NEAR(v.panel->localEulerAngles().z, 45, 1e-3);
    EXPECT_NEAR(v.group->alpha, 0.5f, 1e-5);
    // Far past the end: time clamps to the clip's length, and "end" must still fire exactly once.
    v.anim->Advance(10.0f);
    EXPECT_FALSE(v.anim->IsPlaying());
    EXPECT_NEAR(v.anim->normalizedTime(), 1.0f, 1e-6);
    EXPECT_NEAR(v.panel->localScale().x, 1.5f, 1e-5);  // holds its last pose
    EXPECT_EQ(v.events, (std::vector<std::string>{"begin", "end", "ended Pop"}));
    EXPECT_FALSE(v.anim->Play("Missing"));
    EXPECT_EQ(v.anim->currentState(), "Pop");
}

TEST(UiAnimator, EndEventsInScaledAndUnscaledTime) {
    UiWorld ui;
    AnimatedView game(ui, "Game", false);
    AnimatedView real(ui, "Real", true);
    game.anim->Play("Pop");
    real.anim->Play("Pop");
    Time::SetTimeScale(0.0f);
    ui.world.Step(60);  // one real second, no game time
    EXPECT_EQ(real.events, (std::vector<std::string>{"begin", "end", "ended Pop"}));
    EXPECT_EQ(game.events, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(game.anim->IsPlaying("Pop"));

    Time::SetTimeScale(1.0f);
    // 29 frames are about 0.483 s, short of the 0.5 s end; two more make 0.517 s, so the check
    // doesn't hinge on rounding at exactly 30.
    ui.world.Step(29);
    EXPECT_EQ(game.events.size(), 1u);
    ui.world.Step(2);
    EXPECT_EQ(game.events, (std::vector<std::string>{"begin", "end", "ended Pop"}));
}

TEST(UiAnimator, LoopsFireEveryCycleAndListenersMayChangeTheClip) {
    UiWorld ui;
    AnimatedView v(ui, "View", true);
    v.anim->AddClip(Pop(true));  // replaces the one-shot clip of the same name
    auto hold = std::make_shared<AnimationClip>();
    hold->name = "Hold";
    hold->length = 1.0f;
    v.anim->AddClip(hold);
    v.anim->Play("Pop");
    // 1.1 s is two full 0.5 s cycles plus 0.1 s of a third. A looping clip gives no "ended"
    // notice.
    v.anim->Advance(1.1f);  // two ends and the start of three cycles
    EXPECT_EQ(v.events, (std::vector<std::string>{"begin", "end", "begin", "end", "begin"}));

    v.events.clear();
    v.anim->AddEventListener([&](const std::string& e) {
        if (e == "end") {
            v.anim->Play("Hold");
        }
    });
    // The third cycle goes from 0.1 to 0.55 s, crossing the end with 0.05 s left over, enough to
    // fire "begin" again had Pop kept playing.
    v.anim->Advance(0.45f);
    EXPECT_EQ(v.anim->currentState(), "Hold");
    // The switch stopped the rest of the old clip's step: no "begin" of a next cycle.
    EXPECT_EQ(v.events, (std::vector<std::string>{"end"}));
}

TEST(UiAnimator, HidingTheViewInAnEventDoesNotRepeatIt) {
    UiWorld ui;
    AnimatedView v(ui, "View", true);
    v.anim->AddEventListener([&](const std::string& e) {
        if (e == "end") {
            v.root->SetActive(false);
        }
    });
    v.anim->Play("Pop");
    ui.world.Step(60);
    // Showing the view again would expose an "end" or end notice that was left pending and fired
    // twice.
    v.root->SetActive(true);
    ui.world.Step(5);
    EXPECT_EQ(v.events, (std::vector<std::string>{"begin", "end", "ended Pop"}));
}
