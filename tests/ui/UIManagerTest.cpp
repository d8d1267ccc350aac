/*
 * Drives the popup stack, the back key, scene changes and screen fades through one UIManager and
 * compares what it calls, and in which order. ManagerWorld registers small popup templates and two
 * scenes; these probes write each callback into the shared g_log, which the tests compare as a
 * whole. Most checks follow a pattern of set up, clear the log, act, step some frames and compare.
 * Templates and scenes have to be registered before they are opened or loaded, and frames must be
 * stepped before animations, fades and deferred scene loads show a result.
 */
#include "tests/engine/ui/UiTestKit.h"
#include "tests/support/SoundLog.h"

#include "engine/core/Log.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/PopupAnimationClips.h"
#include "ui/PopupBaseAnimation.h"
#include "ui/SoundManager.h"
#include "ui/UIFadeOutIn.h"
#include "ui/UIKeyHelp.h"
#include "ui/UIManager.h"
#include "ui/UIPopupBack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;
using Lines = std::vector<std::string>;

namespace {
// Shared by the popups, scene probes and callbacks in these tests. ManagerWorld empties it, and a
// test clears it again once its own setup has logged lines it doesn't want to compare.
Lines g_log;

// A popup that logs what the manager calls on it.
struct LoggedPopup : PopupBase {
    virtual std::string Name() const = 0;
    void OnEnable() override { g_log.push_back(Name() + ".show"); }
    void OnDisable() override { g_log.push_back(Name() + ".hide"); }
    void OnFocus() override { g_log.push_back(Name() + ".focus"); }
    void OnDefocus() override { g_log.push_back(Name() + ".defocus"); }
    void AndroidBackKey() override { g_log.push_back(Name() + ".back"); }
};
struct UIPopupTestA : LoggedPopup {
    std::string Name() const override { return "A"; }
};
struct UIPopupTestB : LoggedPopup {
    std::string Name() const override { return "B"; }
};
// Has no RegisterPopup call, so opening it exercises the path where no template is found.
struct UIPopupNotRegistered : PopupBase {};

// Opens and closes with the shared clips; the back key acts like its close button once open.
struct UIPopupTestAnimated : PopupBaseAnimation {
    // Goes up on wiring and down on unwiring, so 1 means wired exactly once. A second wiring
    // without a removal would show as 2, which a bool would hide.
    int buttonsWired = 0;
    void AndroidBackKey() override {
        // Logged before the state check, so a press that arrives during the open clip is recorded
        // even though it closes nothing.
        g_log.push_back("Anim.back");
        if (popupState == POPUP_ANIMATION_STATE::OPEN_COMPLETE) {
            Close();
        }
    }
    void AddButtonEvent() override { ++buttonsWired; }
    void RemoveButtonEvent() override { --buttonsWired; }
};

// Declares its template name instead of using the class name.
struct NamedBanner : PopupBase {
    static constexpr const char* kTemplateName = "UIPopupTestBanner";
};

// Stores a builder under the name; the view is made when the manager asks for it. The class given
// here and the name are independent, which lets a test register a view under a name that belongs
// to another class.
template <class T>
void RegisterPopup(const std::string& name) {
    Registry::RegisterTemplate(name, [](SceneTree& tree, Node* parent) {
        Node* root = tree.CreateNode("Popup", parent);
        RectOf(root)->Stretch();
        Node* panel = CreateRectNode(root, "Panel", {}, {600, 700});
        panel->AddBehaviour<Image>();
        panel->AddBehaviour<CanvasGroup>();
        if constexpr (std::is_base_of_v<PopupBaseAnimation, T>) {
            // The clips find their target by name, so this string must match the child created
            // above. Plain popups get no Animator.
            PopupAnimationClips::AddTo(*root->AddBehaviour<Animator>(), "Panel");
        }
        root->AddBehaviour<T>();
        return root;
    });
}

// Scenes register their callbacks when their view is shown, as the game's scenes do.
struct SceneProbe : Behaviour {
    explicit SceneProbe(std::string n) : name(std::move(n)) {}
    std::string name;
    void OnEnable() override {
        // The callbacks capture a copy of the name rather than the probe, because the manager may
        // still hold them when the probe's scene has been unloaded.
        std::string n = name;
        UIManager::Instance()->SetActionOpenSceneComplete(
            [n] { g_log.push_back(n + ".opened"); }, [n] { g_log.push_back(n + ".back"); },
            [n] { g_log.push_back(n + ".focus"); }, [n] { g_log.push_back(n + ".defocus"); });
    }
};
// SceneName has to equal the string given to RegisterScene, since a change to this type loads the
// scene by that name.
struct SceneOne {
    static constexpr std::string_view SceneName = "SceneUiTestOne";
};
struct SceneTwo {
    static constexpr std::string_view SceneName = "SceneUiTestTwo";
};

// The inner lambda runs later, when the scene is loaded, so it keeps its own copy of the name
// instead of the reference.
void RegisterScene(const std::string& name) {
    Registry::RegisterScene(name, [name](SceneTree& tree) {
        Node* root = tree.CreateNode(name);
        root->AddBehaviour<SceneProbe>(name);
    });
}

// Gives each test a fresh world, an empty log and registered templates. The world member is built
// before the constructor body runs, so UIManager::Instance() is asked for with a tree in place and
// the templates known.
struct ManagerWorld {
    ManagerWorld() {
        g_log.clear();
        Screen::SetSize(750, 1624);
        RegisterPopup<UIPopupTestA>("UIPopupTestA");
        RegisterPopup<UIPopupTestB>("UIPopupTestB");
        RegisterPopup<UIPopupTestAnimated>("UIPopupTestAnimated");
        RegisterPopup<NamedBanner>("UIPopupTestBanner");
        // A template whose view is not the class asked for.
        RegisterPopup<UIPopupTestA>("UIPopupTestB_Wrong");
        RegisterScene("SceneUiTestOne");
        RegisterScene("SceneUiTestTwo");
        ui = UIManager::Instance();
    }
    // The time scale is static and would outlast the test; those that pause the game rely on this
    // to leave it running for the next one.
    ~ManagerWorld() { Time::SetTimeScale(1.0f); }

    Node* ViewOf(PopupBase* p) { return p->node(); }
    // Lists the open popups from bottom to top, so the last element is the one that has the focus.
    std::vector<PopupBase*> Stack() {
        std::vector<PopupBase*> out;
        for (auto& d : ui->openPopups()) {
            out.push_back(d.popupBase.Get());
        }
        return out;
    }
    Node* Back() { return ui->popupBack()->node(); }
    float BackAlpha() { return ui->popupBack()->m_imgBack->color.a; }

    testing_support::TestWorld world;
    UIManager* ui = nullptr;
};
}  // namespace

TEST(UIManagerPopups, InstanceIsSingleAndSurvivesSceneLoads) {
    ManagerWorld w;
    ASSERT_NE(w.ui, nullptr);
    EXPECT_EQ(UIManager::Instance(), w.ui);
    w.world.tree.LoadScene("SceneUiTestOne");
    w.world.Step();
    EXPECT_EQ(UIManager::Instance(), w.ui);
    EXPECT_NE(w.ui->popupRoot(), nullptr);
    EXPECT_NE(w.ui->fadeOutIn, nullptr);
}

// Opens A, then B, then A again with another alpha. The stack goes from [A, B] to [B, A] instead
// of growing to three entries, and the cache stays at two. The log has no second A.show because
// A's view was active all along and was just moved.
TEST(UIManagerPopups, ReopeningMovesThePopupToTheTop) {
    ManagerWorld w;
    auto* a = w.ui->OpenPopup<UIPopupTestA>();
    auto* b = w.ui->OpenPopup<UIPopupTestB>();
    auto* again = w.ui->OpenPopup<UIPopupTestA>(0.5f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(again, a);  // the cached view, not a new one
    EXPECT_EQ(w.Stack(), (std::vector<PopupBase*>{b, a}));
    EXPECT_EQ(w.ui->cachedPopups().size(), 2u);
    Node* root = w.ui->popupRoot();
    EXPECT_EQ(root->GetChild(root->childCount() - 1), w.ViewOf(a));  // drawn on top
    EXPECT_EQ(w.BackAlpha(), 0.5f);                                  // with its new settings
    EXPECT_EQ(w.ui->cachedPopups()[0].backAlpha, 0.9f);              // the cache keeps the first
    EXPECT_EQ(w.ui->GetCurrentOpenPopup(), a);
    EXPECT_EQ(w.ui->GetOpenPopup<UIPopupTestB>(), b);
    EXPECT_EQ(w.ui->GetOpenPopup<UIPopupTestAnimated>(), nullptr);
    EXPECT_EQ(g_log, (Lines{"A.show", "A.defocus", "B.show", "B.defocus"}));

    // Closing keeps the view for the next open.
    w.ui->ClosePopup<UIPopupTestA>();
    EXPECT_EQ(w.Stack(), (std::vector<PopupBase*>{b}));
    EXPECT_FALSE(w.ViewOf(a)->activeSelf());
    // A closed view goes to the first child position, below the popups that are still open.
    EXPECT_EQ(w.ViewOf(a)->GetSiblingIndex(), 0);
    EXPECT_EQ(w.ui->OpenPopup<UIPopupTestA>(), a);
}

// The arguments after the alpha say whether the back panel blocks touches and whether the popup
// wants one at all. With the three popups open the drawing order is animated popup, back panel, A,
// B: the panel skips the banner on top and takes A's alpha of 0.6 and its non-blocking setting.
TEST(UIManagerPopups, BackPanelSitsDirectlyUnderTheTopPopupThatWantsIt) {
    ManagerWorld w;
    auto* anim = w.ui->OpenPopup<UIPopupTestAnimated>(0.9f);
    auto* a = w.ui->OpenPopup<UIPopupTestA>(0.6f, false, true);
    auto* b = w.ui->OpenPopup<UIPopupTestB>(0.0f, true, false);  // a banner: no back panel of its own
    Node* root = w.ui->popupRoot();
    ASSERT_TRUE(w.Back()->activeSelf());
    int backAt = w.Back()->GetSiblingIndex();
    EXPECT_EQ(root->GetChild(backAt + 1), w.ViewOf(a));
    EXPECT_LT(w.ViewOf(anim)->GetSiblingIndex(), backAt);
    EXPECT_GT(w.ViewOf(b)->GetSiblingIndex(), backAt);
    EXPECT_EQ(w.BackAlpha(), 0.6f);
    EXPECT_FALSE(w.ui->popupBack()->m_imgBack->raycastTarget);

    // With A gone the banner is still on top, so the search passes over it again and stops at the
    // animated popup, which brings back alpha 0.9 and blocking.
    w.ui->ClosePopup(a);  // falls back to the animated popup's settings
    backAt = w.Back()->GetSiblingIndex();
    EXPECT_EQ(root->GetChild(backAt + 1), w.ViewOf(anim));
    EXPECT_EQ(w.BackAlpha(), 0.9f);
    EXPECT_TRUE(w.ui->popupBack()->m_imgBack->raycastTarget);

    w.ui->ClosePopup(anim);
    EXPECT_FALSE(w.Back()->activeSelf());  // only the banner is left
}

// Uses one full-size scene button as a touch detector: the tap count rises when the press gets
// through the popup layer and stays put when the back panel catches it.
TEST(UIManagerPopups, BackPanelBlocksTouchesOnlyWhenAsked) {
    ManagerWorld w;
    Node* scene = w.world.Make("SceneCanvas");
    SoundLog sound;
    scene->AddBehaviour<Canvas>()->sound = &sound;
    Node* field = CreateStretchNode(scene, "Field");
    field->AddBehaviour<Image>();
    int taps = 0;
    field->AddBehaviour<Button>()->onClick.Add([&] { ++taps; });
    // A click needs a press and a release on the same target, so both phases are sent as separate
    // calls, the last argument telling whether the pointer is held.
    auto tap = [&](Vector2 screen) {
        PointerEvent down{PointerPhase::Down, screen}, up{PointerPhase::Up, screen};
        EventSystem::Main().Process(&w.world.tree, {&down, 1}, screen, true);
        EventSystem::Main().Process(&w.world.tree, {&up, 1}, screen, false);
    };
    tap({10, 10});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(sound.cues, (std::vector<std::string>{"button"}));  // every button plays the click
    w.ui->OpenPopup<UIPopupTestA>();
    tap({10, 10});  // outside the popup's panel, on the back panel
    EXPECT_EQ(taps, 1);
    w.ui->ClosePopup<UIPopupTestA>();
    // The third argument is still true, so a back panel is present; it lets the touch through
    // because the second one is false.
    w.ui->OpenPopup<UIPopupTestB>(0.0f, false, true);  // a focus tutorial: the player presses the real button
    tap({10, 10});
    EXPECT_EQ(taps, 2);
}

// A popup that gets covered loses the focus before the new one is shown, and a closing popup is
// defocused before it is hidden. The scene takes part as the bottom of the stack: it loses the
// focus to the first popup and regains it when the last one closes.
TEST(UIManagerPopups, FocusMovesBetweenSceneAndPopups) {
    ManagerWorld w;
    w.world.tree.LoadSceneNow("SceneUiTestOne");
    // Drops whatever the scene load logged, leaving just the focus traffic of the popups.
    g_log.clear();
    auto* a = w.ui->OpenPopup<UIPopupTestA>();
    w.ui->OpenPopup<UIPopupTestB>();
    w.ui->ClosePopup<UIPopupTestB>();
    w.ui->ClosePopup(a);
    EXPECT_EQ(g_log, (Lines{"SceneUiTestOne.defocus", "A.show", "A.defocus", "B.show", "B.defocus", "B.hide",
                            "A.focus", "A.defocus", "A.hide", "SceneUiTestOne.focus"}));
}

TEST(UIManagerPopups, FailuresLogAndLeaveTheStackAlone) {
    ManagerWorld w;
    // Development mode is a static setting, so the test turns it off again at its end.
    engine::Log::SetDevelopment(true);
    auto* a = w.ui->OpenPopup<UIPopupTestA>();
    g_log.clear();
    {
        LogCapture capture;
        // This failure leaves no trace in the popup log: the lines compared further down come from
        // the wrong-view case alone.
        EXPECT_EQ(w.ui->OpenPopup<UIPopupNotRegistered>(), nullptr);
        EXPECT_TRUE(capture.Contains("No Resources = UIPopupNotRegistered"));
        EXPECT_TRUE(capture.Contains("Open Popup Fail"));
    }
    {
        LogCapture capture;
        // Asks for class B with a template that builds an A view. The top popup has already been
        // defocused by the time the mismatch is found, so the manager must give the focus back.
        // The refused view is never shown, or a second A.show would be in the log.
        EXPECT_EQ(w.ui->OpenPopup(typeid(UIPopupTestB), "UIPopupTestB_Wrong", 0.9f, true, true), nullptr);
        EXPECT_TRUE(capture.Contains("Open Popup Fail"));
    }
    EXPECT_EQ(w.Stack(), (std::vector<PopupBase*>{a}));
    // The wrong view was refused; the top got its focus back.
    EXPECT_EQ(g_log, (Lines{"A.defocus", "A.focus"}));
    {
        LogCapture capture;
        // Closing by type fails here because B has not been opened yet. The pointer overload used
        // further down fails differently: B exists in the cache but is no longer on the stack.
        w.ui->ClosePopup<UIPopupTestB>();
        EXPECT_TRUE(capture.Contains("No Popup"));
    }
    auto* b = w.ui->OpenPopup<UIPopupTestB>();
    w.ui->ClosePopup(b);
    g_log.clear();
    {
        LogCapture capture;
        w.ui->ClosePopup(b);
        EXPECT_TRUE(capture.Contains("Remove Popup Fail(Not In OpenPopupList) : Popup"));
    }
    EXPECT_TRUE(g_log.empty());  // nothing was defocused for it
    EXPECT_EQ(w.Stack(), (std::vector<PopupBase*>{a}));
    engine::Log::SetDevelopment(false);
}

TEST(UIManagerPopups, TemplateNameCanBeDeclaredByTheClass) {
    ManagerWorld w;
    EXPECT_EQ(PopupTemplateName<UIPopupTestA>(), "UIPopupTestA");
    EXPECT_EQ(PopupTemplateName<NamedBanner>(), "UIPopupTestBanner");
    EXPECT_NE(w.ui->OpenPopup<NamedBanner>(0.0f, false, false), nullptr);
    EXPECT_FALSE(w.Back()->activeSelf());
}

// Follows the states of one animated popup through open, close and reopen. Buttons are wired when
// the open clip ends and unwired as soon as Close is called, so presses during either clip do
// nothing. At a time scale of 0 game time stands still, so the 20 frames, about a third of a
// second, can count for the clips only through real time.
TEST(UIManagerPopups, AnimatedPopupOpensAndClosesOnRealTime) {
    ManagerWorld w;
    Time::SetTimeScale(0.0f);  // paused game: popups still animate
    auto* p = w.ui->OpenPopup<UIPopupTestAnimated>();
    EXPECT_EQ(p->popupState, POPUP_ANIMATION_STATE::OPEN_PLAYING_ANIMATION);
    EXPECT_EQ(p->buttonsWired, 0);
    Node* panel = p->node()->Find("Panel");
    // The first key of the clip is applied during the open call, before any frame is stepped;
    // otherwise the panel would show at full size for one frame.
    EXPECT_NEAR(panel->localScale().x, 0.85f, 1e-5);
    w.world.Step(20);
    EXPECT_EQ(p->popupState, POPUP_ANIMATION_STATE::OPEN_COMPLETE);
    EXPECT_EQ(p->buttonsWired, 1);
    EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-5);

    p->Close();
    EXPECT_EQ(p->popupState, POPUP_ANIMATION_STATE::CLOSE_PLAYING_ANIMATION);
    EXPECT_EQ(p->buttonsWired, 0);
    EXPECT_EQ(w.ui->GetCurrentOpenPopup(), p);  // still there while the clip plays
    w.world.Step(20);
    EXPECT_EQ(w.ui->GetCurrentOpenPopup(), nullptr);
    EXPECT_EQ(p->popupState, POPUP_ANIMATION_STATE::CLOSE_COMPLETE);

    // Opening again plays the open clip again.
    w.ui->OpenPopup<UIPopupTestAnimated>();
    EXPECT_EQ(p->popupState, POPUP_ANIMATION_STATE::OPEN_PLAYING_ANIMATION);
}

TEST(UIManagerPopups, CloseAllClosesPlainAtOnceAndAnimatedAfterItsClip) {
    ManagerWorld w;
    auto* anim = w.ui->OpenPopup<UIPopupTestAnimated>();
    // Lets the open clip finish, so that the close below starts from OPEN_COMPLETE.
    w.world.Step(20);
    auto* plain = w.ui->OpenPopup<UIPopupTestA>();
    w.ui->CloseAllPopup();
    EXPECT_EQ(w.Stack(), (std::vector<PopupBase*>{anim}));
    EXPECT_FALSE(plain->node()->activeSelf());
    EXPECT_EQ(anim->popupState, POPUP_ANIMATION_STATE::CLOSE_PLAYING_ANIMATION);
    EXPECT_TRUE(w.Back()->activeSelf());  // the closing popup keeps its back panel until it goes

    w.ui->CloseAllPopup();  // a second call does not restart the close
    w.world.Step(20);
    EXPECT_TRUE(w.Stack().empty());
    EXPECT_FALSE(w.Back()->activeSelf());
}

// The manager hands both presses to the popup and reports them as taken. The popup's own state
// decides the effect: the first finds the open clip playing and does nothing, the second starts
// the close.
TEST(UIManagerBackKey, SwallowedWhileAPopupOpensThenActsLikeClose) {
    ManagerWorld w;
    auto* p = w.ui->OpenPopup<UIPopupTestAnimated>();
    EXPECT_TRUE(w.ui->AndroidBackKey());
    EXPECT_EQ(w.ui->GetCurrentOpenPopup(), p);
    EXPECT_EQ(p->popupState, POPUP_ANIMATION_STATE::OPEN_PLAYING_ANIMATION);
    w.world.Step(20);
    EXPECT_TRUE(w.ui->AndroidBackKey());
    EXPECT_EQ(p->popupState, POPUP_ANIMATION_STATE::CLOSE_PLAYING_ANIMATION);
    EXPECT_EQ(g_log, (Lines{"Anim.back", "Anim.back"}));
}

TEST(UIManagerBackKey, ClosesTheKeyHelpBeforeThePopupUnderIt) {
    ManagerWorld w;
    w.ui->OpenPopup<UIPopupTestA>();
    ASSERT_TRUE(UIKeyHelp::Toggle(w.ui->node()));
    g_log.clear();
    EXPECT_TRUE(w.ui->AndroidBackKey());
    // Closing hides the help node and keeps it under the manager's node, so Find still returns it.
    EXPECT_FALSE(w.ui->node()->Find(UIKeyHelp::kName)->activeSelf());
    EXPECT_TRUE(g_log.empty());  // the popup did not see that press
    EXPECT_TRUE(w.ui->AndroidBackKey());
    EXPECT_EQ(g_log, (Lines{"A.back"}));
}

// The return value tells whether somebody took the key. With no popup and no scene callback it is
// false; after that the top popup comes first, and the scene gets its turn once the stack is
// empty.
TEST(UIManagerBackKey, GoesToTheTopPopupThenTheScene) {
    ManagerWorld w;
    EXPECT_FALSE(w.ui->AndroidBackKey());  // nothing registered
    w.world.tree.LoadSceneNow("SceneUiTestOne");
    w.ui->OpenPopup<UIPopupTestA>();
    w.ui->OpenPopup<UIPopupTestB>();
    g_log.clear();
    EXPECT_TRUE(w.ui->AndroidBackKey());
    w.ui->CloseAllPopup();
    g_log.clear();
    EXPECT_TRUE(w.ui->AndroidBackKey());
    EXPECT_EQ(g_log, (Lines{"SceneUiTestOne.back"}));
}

// The whole order is fixed here: black at once, the fadedOut callback, the new scene, the fade-in,
// fadedIn and last the scene's own opened callback. The back key counts as taken in both fade
// states but reaches no callback, which is why the log holds no back line.
TEST(UIManagerScenes, FadedChangeSwallowsTheBackKeyAndCompletesAfterTheFadeIn) {
    ManagerWorld w;
    w.world.tree.LoadSceneNow("SceneUiTestOne");
    g_log.clear();
    w.ui->SetScene<SceneTwo>(
        true, [] { g_log.push_back("fadedOut"); }, [] { g_log.push_back("fadedIn"); });
    EXPECT_EQ(w.ui->sceneFadeState(), FADE_STATE::FADE_OUT);
    EXPECT_FLOAT_EQ(w.ui->fadeOutIn->overlayAlpha(), 1.0f);  // black at once
    EXPECT_TRUE(w.ui->AndroidBackKey());

    int frames = 0;
    bool sawFadeIn = false;
    // The limit of 200 frames ends the loop if the fade never finishes, so a failure shows up in
    // the checks below instead of a hang. At 60 frames a second 0.4 s makes 24 frames, the lower
    // bound expected afterwards.
    while (w.ui->sceneFadeState() != FADE_STATE::NONE && frames < 200) {
        w.world.Step();
        ++frames;
        if (w.ui->sceneFadeState() == FADE_STATE::FADE_IN) {
            sawFadeIn = true;
            EXPECT_TRUE(w.ui->AndroidBackKey());
        }
    }
    EXPECT_TRUE(sawFadeIn);
    EXPECT_GE(frames, 24);  // the fade-in took its 0.4 s
    EXPECT_EQ(w.world.tree.activeScene(), "SceneUiTestTwo");
    EXPECT_EQ(g_log, (Lines{"fadedOut", "fadedIn", "SceneUiTestTwo.opened"}));
    EXPECT_FALSE(w.ui->fadeOutIn->overlayShown());
    EXPECT_EQ(w.ui->listOpenScene, (std::vector<SceneClass>{SceneClass::Of<SceneTwo>()}));

    g_log.clear();
    EXPECT_TRUE(w.ui->AndroidBackKey());
    EXPECT_EQ(g_log, (Lines{"SceneUiTestTwo.back"}));
}

// Without a fade the first callback still runs, but neither the second one nor the new scene's
// opened callback does, so code that must run on each change can't rely on those two.
TEST(UIManagerScenes, ChangeWithoutFadeSkipsTheCompletionCallback) {
    ManagerWorld w;
    w.world.tree.LoadSceneNow("SceneUiTestOne");
    g_log.clear();
    w.ui->SetScene<SceneTwo>(
        false, [] { g_log.push_back("fadedOut"); }, [] { g_log.push_back("fadedIn"); });
    EXPECT_EQ(w.ui->sceneFadeState(), FADE_STATE::NONE);
    // The old scene is going: its back-key callback is not called any more, but the key is taken.
    EXPECT_TRUE(w.ui->AndroidBackKey());
    w.world.Step(10);
    EXPECT_EQ(w.world.tree.activeScene(), "SceneUiTestTwo");
    EXPECT_EQ(g_log, (Lines{"fadedOut"}));
    EXPECT_FALSE(w.ui->fadeOutIn->overlayShown());
}

// SetScene starts the history over with one entry and OpenScene appends to it. BackScene from
// [One, Two] leaves [Two, One]: the current scene is always the last entry, and the scene just
// left becomes the previous one.
TEST(UIManagerScenes, HistoryOpenAndBack) {
    ManagerWorld w;
    w.ui->SetScene<SceneOne>(false);
    w.world.Step(5);
    w.ui->OpenScene<SceneTwo>(false);
    w.world.Step(5);
    EXPECT_EQ(w.ui->GetCurrentScene(), SceneClass::Of<SceneTwo>());
    EXPECT_EQ(w.ui->GetPrevScene(), SceneClass::Of<SceneOne>());

    w.ui->BackScene(false);
    w.world.Step(5);
    EXPECT_EQ(w.world.tree.activeScene(), "SceneUiTestOne");
    EXPECT_EQ(w.ui->listOpenScene,
              (std::vector<SceneClass>{SceneClass::Of<SceneTwo>(), SceneClass::Of<SceneOne>()}));

    w.ui->SetScene<SceneOne>(false);  // clears the history
    w.world.Step(5);
    EXPECT_TRUE(w.ui->GetPrevScene().empty());
    w.ui->BackScene(false);  // one entry: nothing happens
    w.world.Step(5);
    EXPECT_EQ(w.ui->listOpenScene, (std::vector<SceneClass>{SceneClass::Of<SceneOne>()}));
}

// The predicate is asked again as frames pass, so flipping the captured flag releases the change.
// Until then SceneEmpty is active behind the black overlay. The popup stays active throughout
// because its view belongs to the manager and not to the scene being replaced.
TEST(UIManagerScenes, PredicateHoldsTheBlackScreenAndPopupsSurvive) {
    ManagerWorld w;
    auto* a = w.ui->OpenPopup<UIPopupTestA>();
    bool ready = false;
    w.ui->SetScene<SceneTwo>([&] { return ready; });
    w.world.Step(60);
    EXPECT_EQ(w.world.tree.activeScene(), "SceneEmpty");
    EXPECT_EQ(w.ui->sceneFadeState(), FADE_STATE::FADE_OUT);
    EXPECT_FLOAT_EQ(w.ui->fadeOutIn->overlayAlpha(), 1.0f);
    ready = true;
    w.world.Step(60);
    EXPECT_EQ(w.world.tree.activeScene(), "SceneUiTestTwo");
    EXPECT_EQ(w.ui->sceneFadeState(), FADE_STATE::NONE);
    EXPECT_EQ(w.ui->GetCurrentOpenPopup(), a);
    EXPECT_TRUE(a->node()->activeInHierarchy());
}

// After 15 frames a 0.5 s fade is at 0.25 s, so alpha is near 0.5; the tolerance of 0.05 covers
// one and a half frames. Another 20 frames make about 0.58 s, past the end, and the counter shows
// that the callback ran once.
TEST(UIManagerFade, FadesRunOnRealTimeWhileTheGameIsPaused) {
    ManagerWorld w;
    Time::SetTimeScale(0.0f);
    int outs = 0;
    w.ui->FadeOut(0.5f, [&] { ++outs; });
    w.world.Step(15);  // a quarter second
    EXPECT_NEAR(w.ui->fadeOutIn->overlayAlpha(), 0.5f, 0.05f);
    w.world.Step(20);
    EXPECT_EQ(outs, 1);
    EXPECT_TRUE(w.ui->fadeOutIn->overlayShown());  // a fade-out leaves the screen black

    int ins = 0;
    w.ui->FadeIn(0.5f, [&] { ++ins; });
    w.world.Step(40);
    EXPECT_EQ(ins, 1);
    EXPECT_FALSE(w.ui->fadeOutIn->overlayShown());

    // Switches the overlay with no fade and no frame in between, so both checks follow directly.
    w.ui->SetScreenBlack(true);
    EXPECT_FLOAT_EQ(w.ui->fadeOutIn->overlayAlpha(), 1.0f);
    w.ui->SetScreenBlack(false);
    EXPECT_FALSE(w.ui->fadeOutIn->overlayShown());
}
