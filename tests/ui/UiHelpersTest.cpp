/*
 * Checks small UI helpers one at a time: safe-area panels, the drag threshold, the notice and
 * exclamation popups, the button particle and the animator time switch. Each test builds a
 * TestWorld, adds the behaviour to a node, steps frames and reads the node back. Several helpers
 * take their input from static hooks or global state, such as the screen size, the safe-area
 * source and the time scale, so fixtures and tests put these back afterwards.
 */
#include "ingame/IngameData.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ChangeAnimatorUpdateTimeMode.h"
#include "ui/DGSafeAreaUI.h"
#include "ui/EventSystemDragModifier.h"
#include "ui/SafeArea.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIButtonParticle.h"
#include "ui/UIManager.h"
#include "ui/UIPopupExclamation.h"
#include "ui/UIPopupNotice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Node;
using engine::Vector2;
using engine::ui::RectOf;
using testing_support::TestWorld;

namespace {

void ExpectAnchors(Node* node, Vector2 min, Vector2 max) {
    EXPECT_NEAR(RectOf(node)->anchorMin().x, min.x, 1e-5f);
    EXPECT_NEAR(RectOf(node)->anchorMin().y, min.y, 1e-5f);
    EXPECT_NEAR(RectOf(node)->anchorMax().x, max.x, 1e-5f);
    EXPECT_NEAR(RectOf(node)->anchorMax().y, max.y, 1e-5f);
}

// A 1000 by 2000 screen makes the insets easy to read as anchor fractions. The size and the source
// are static, so both are reset for the tests that follow.
struct SafeAreaFixture : ::testing::Test {
    void SetUp() override { engine::Screen::SetSize(1000, 2000); }
    void TearDown() override {
        ScreenSafeArea::SetSource({});
        engine::Screen::SetSize(750, 1624);
    }
    TestWorld world;
};

}  // namespace

TEST_F(SafeAreaFixture, PanelFollowsTheInsetsAndRefreshesAfterFocus) {
    // Anchors are the rectangle's edges divided by the screen size: the bottom is 100 / 2000 =
    // 0.05 and the top (100 + 1800) / 2000 = 0.95.
    SafeAreaRect area{0, 100, 1000, 1800};
    ScreenSafeArea::SetSource([&area] { return area; });
    Node* panel = world.Make("Panel");
    auto* safe = panel->AddBehaviour<SafeArea>();
    ExpectAnchors(panel, {0.0f, 0.05f}, {1.0f, 0.95f});
    EXPECT_EQ(safe->LastSafeArea, area);

    // The source captured this variable by reference, so it reports the new rectangle from here
    // on. The panel follows on the third frame after the focus event, with 40 / 1000 = 0.04 on the
    // left and 960 / 1000 = 0.96 on the right.
    area = SafeAreaRect{40, 0, 920, 2000};
    engine::Platform::Instance().onFocusGained.Fire();
    world.Step(2);
    ExpectAnchors(panel, {0.0f, 0.05f}, {1.0f, 0.95f});
    world.Step(1);
    ExpectAnchors(panel, {0.04f, 0.0f}, {0.96f, 1.0f});
}

TEST_F(SafeAreaFixture, WholeScreenLeavesAStretchedPanelAlone) {
    Node* panel = world.Make("Panel");
    RectOf(panel)->Stretch();
    auto* safe = panel->AddBehaviour<SafeArea>();
    ExpectAnchors(panel, {0, 0}, {1, 1});
    const Vector2 size = RectOf(panel)->sizeDelta();
    safe->Refresh();
    ExpectAnchors(panel, {0, 0}, {1, 1});
    EXPECT_EQ(RectOf(panel)->sizeDelta(), size);
}

TEST_F(SafeAreaFixture, BottomInsetPanelChangesOnlyWithAnInset) {
    for (float bottom : {0.0f, 80.0f}) {
        ScreenSafeArea::SetSource([bottom] { return SafeAreaRect{0, bottom, 1000, 2000 - bottom}; });
        Node* panel = world.Make("Panel");
        RectOf(panel)->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
        panel->AddBehaviour<DGSafeAreaUI>();
        world.Step();
        if (bottom == 0.0f) {
            ExpectAnchors(panel, {0.2f, 0.2f}, {0.8f, 0.8f});
        } else {
            ExpectAnchors(panel, {0.0f, 0.04f}, {1.0f, 1.0f});
        }
    }
}

// Half a centimetre is dpi × 0.5 / 2.54 pixels, cut off and not rounded: 96 dpi gives 18.9 and so
// 18, 192 gives 37.8 and so 37. A dpi of 0 gives 0.
TEST(EventSystemDragModifier, HalfACentimetreInWholePixels) {
    struct Case {
        float dpi;
        int pixels;
    };
    int applied = -1;
    EventSystemDragModifier::applyDragThreshold = [&applied](int px) { applied = px; };
    for (const Case& c : {Case{96.0f, 18}, Case{192.0f, 37}, Case{326.0f, 64}, Case{0.0f, 0}}) {
        // Has to be set before the behaviour is added, since the threshold is worked out and
        // applied without a frame being stepped.
        EventSystemDragModifier::screenDpi = [dpi = c.dpi] { return dpi; };
        TestWorld world;
        auto* modifier = world.Make("EventSystem")->AddBehaviour<EventSystemDragModifier>();
        EXPECT_EQ(modifier->dragThreshold(), c.pixels) << c.dpi;
        EXPECT_EQ(applied, c.pixels) << c.dpi;
    }
    // The static hook holds a reference to a local variable, so it must not outlive this test.
    EventSystemDragModifier::applyDragThreshold = {};
    EventSystemDragModifier::screenDpi = {};
}

namespace {

struct PopupFixture : ::testing::Test {
    // The templates are registered before any test opens a popup, and the language is fixed so
    // that label texts can be looked up.
    void SetUp() override {
        UIPopupNotice::RegisterTemplate();
        UIPopupExclamation::RegisterTemplate();
        TranslateManager::Instance().Init();
        TranslateManager::Instance().SetLanguageData(LANGUAGE_TYPE::EN);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
    }
    // Clears the in-game data, such as the combo that one test sets, before the next test reads
    // it.
    void TearDown() override { Data::Ingame::Clear(); }
    TestWorld world;
    UIManager* ui = nullptr;
};

}  // namespace

TEST_F(PopupFixture, NoticeWithoutLabelsShowsTranslatedYesAndNo) {
    auto* notice = ui->OpenPopup<UIPopupNotice>();
    ASSERT_NE(notice, nullptr);
    notice->SetData(false, "Title", "Message");
    const TranslateManager& t = TranslateManager::Instance();
    EXPECT_EQ(notice->m_textYes->text, t.GetTranslateText(TranslateKeys::kYes));
    EXPECT_EQ(notice->m_textNo->text, t.GetTranslateText(TranslateKeys::kNo));
    EXPECT_TRUE(notice->m_btnYes->node()->activeSelf());
    EXPECT_TRUE(notice->m_btnNo->node()->activeSelf());
    EXPECT_FALSE(notice->m_btnOK->node()->activeSelf());

    // True as the first argument swaps the yes and no pair for the single OK button. The same view
    // is reused, so both sets of buttons have to be switched each time.
    notice->SetData(true, "Title", "Message", {}, {}, {}, {}, "", "", "Fine");
    EXPECT_EQ(notice->m_textOK->text, "Fine");
    EXPECT_FALSE(notice->m_btnYes->node()->activeSelf());
    EXPECT_TRUE(notice->m_btnOK->node()->activeSelf());
}

TEST_F(PopupFixture, NoticeRunsTheChoiceAfterItHasClosed) {
    std::vector<std::string> calls;
    // The suffix is worked out when the callback runs, so it tells whether the popup was still on
    // the stack at that moment.
    auto record = [&](const char* what) {
        return [this, &calls, what] {
            calls.push_back(std::string(what) + (ui->GetOpenPopup<UIPopupNotice>() ? ":open" : ":closed"));
        };
    };
    auto* notice = ui->OpenPopup<UIPopupNotice>();
    notice->SetData(false, "T", "M", record("yes"), record("no"), record("ok"), record("close"));
    notice->m_btnYes->Click();  // still opening: the button is not wired yet
    world.Step(30);
    ASSERT_TRUE(notice->IsOpenComplete());
    // The first press is remembered and starts the close; its callback runs when the clip has
    // ended, which is why the list is still empty right after the clicks. The later yes is
    // ignored.
    notice->m_btnNo->Click();
    notice->m_btnYes->Click();  // closing already
    EXPECT_TRUE(calls.empty());
    world.Step(30);
    EXPECT_EQ(calls, std::vector<std::string>{"no:closed"});

    notice = ui->OpenPopup<UIPopupNotice>();
    notice->SetData(true, "T", "M", {}, {}, record("ok"), record("close"));
    world.Step(30);
    // The back key runs the close callback here, not the OK one.
    ui->AndroidBackKey();
    world.Step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"no:closed", "close:closed"}));
}

// The steps lie above 25, 30 and 35, and the table tests both sides of each: 25 gives picture 0
// and 26 gives 1. From 36 on it stays at 3.
TEST_F(PopupFixture, ExclamationPictureByCombo) {
    struct Case {
        int combo;
        int picture;
    };
    for (const Case& c : {Case{0, 0}, Case{25, 0}, Case{26, 1}, Case{30, 1}, Case{31, 2}, Case{35, 2},
                          Case{36, 3}, Case{80, 3}}) {
        EXPECT_EQ(UIPopupExclamation::PictureIndex(c.combo), c.picture) << c.combo;
    }
    // Set before the popup is opened, because the picture is chosen from the combo on opening.
    Data::Ingame::brickCombo = 31;
    auto* popup = ui->OpenPopup<UIPopupExclamation>(0.0f, false, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_imgIcon->sprite, popup->m_arraySpriteExclamation[2]);
}

TEST_F(PopupFixture, ExclamationClosesItselfOnGameTime) {
    auto* popup = ui->OpenPopup<UIPopupExclamation>(0.0f, false, true);
    ASSERT_NE(popup, nullptr);
    engine::Time::SetTimeScale(0.0f);
    // Five seconds of frames at a time scale of 0 don't bring the close nearer. Once time runs
    // again the popup is open after 96 frames and gone after 108, so it lasts between 1.6 and 1.8
    // s of game time.
    world.Step(300);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(ui->GetOpenPopup<UIPopupExclamation>(), popup);
    world.Step(96);  // 1.6 s
    EXPECT_EQ(ui->GetOpenPopup<UIPopupExclamation>(), popup);
    world.Step(12);
    EXPECT_EQ(ui->GetOpenPopup<UIPopupExclamation>(), nullptr);

    // Closed earlier by someone else: the pending close goes with it.
    popup = ui->OpenPopup<UIPopupExclamation>(0.0f, false, true);
    EXPECT_TRUE(popup->isClosePending());
    ui->ClosePopup(popup);
    EXPECT_FALSE(popup->isClosePending());
}

TEST(UIButtonParticle, ShowsAtTheWorldPointForOneRealSecond) {
    TestWorld world;
    Node* parent = world.Make("Parent");
    parent->SetLocalPosition({100, 50, 3});
    Node* view = world.Make("Particle", parent);
    auto* particle = view->AddBehaviour<UIButtonParticle>();
    view->SetActive(false);

    engine::Time::SetTimeScale(0.0f);  // paused: the particle still runs on real time
    particle->ShowParticle({130, 80, 9});
    EXPECT_TRUE(view->activeSelf());
    // The world point is turned into the parent's space: 130 - 100 and 80 - 50 give 30 each. Depth
    // is set to 0 and not to 9 - 3.
    EXPECT_EQ(view->localPosition(), (engine::Vector3{30, 30, 0}));
    world.Step(36);  // 0.6 s, then shown again: the second starts a new second
    particle->ShowParticle({100, 50, 0});
    // This is 1.2 s after the first call but 0.6 s after the second, so the view is still visible
    // only if the second call restarted the timer. Thirty more frames bring it to 1.1 s.
    world.Step(36);
    EXPECT_TRUE(view->activeSelf());
    world.Step(30);
    EXPECT_FALSE(view->activeSelf());
    engine::Time::SetTimeScale(1.0f);
}

TEST(ChangeAnimatorUpdateTimeMode, EveryAnimatorBelowTurnsToRealTime) {
    TestWorld world;
    Node* root = world.Make("View");
    auto* own = root->AddBehaviour<engine::ui::Animator>();
    Node* hidden = world.Make("Hidden", root);
    auto* below = hidden->AddBehaviour<engine::ui::Animator>();
    // The inactive child shows that the switch also reaches animators on hidden nodes.
    hidden->SetActive(false);
    root->AddBehaviour<ChangeAnimatorUpdateTimeMode>();

    auto clip = std::make_shared<engine::ui::AnimationClip>();
    clip->name = "Show";
    clip->Event(0.1f, ChangeAnimatorUpdateTimeMode::kEventName).Event(0.5f, "End");
    clip->FitLength();
    own->AddClip(clip);
    own->Play("Show");
    // Three frames are 0.05 s, before the event at 0.1 s; six more make 0.15 s and pass it. Adding
    // the behaviour alone therefore changes nothing: the switch waits for the clip event.
    world.Step(3);
    EXPECT_FALSE(own->useUnscaledTime);
    world.Step(6);
    EXPECT_TRUE(own->useUnscaledTime);
    EXPECT_TRUE(below->useUnscaledTime);
}
