#include "data/DataLoad.h"
#include "scenes/SceneGameUI.h"
#include "tests/app/StartupWorld.h"

#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "round/SceneGame.h"
#include "ui/PopupAnimationClips.h"
#include "ui/PopupBaseAnimation.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

using startup_test::Launch;
using testing_support::TempDir;

namespace {

// A global because the template creates the popup and the test holds no pointer to it; the test
// zeroes it before use.
int g_pauseOpened = 0;

// Stands in for the pause popup: animated, ignores the back key (as every popup does until its
// open animation has ended).
struct UIPopupTestPause : PopupBaseAnimation {
    void OnEnable() override {
        PopupBaseAnimation::OnEnable();
        ++g_pauseOpened;
    }
};

// Builds the smallest popup the base animation can drive: a stretched root with an animator, and a
// panel with an image and a canvas group.
void RegisterTestPause() {
    engine::Registry::RegisterTemplate("UIPopupTestPause", [](engine::SceneTree& tree, engine::Node* parent) {
        engine::Node* root = tree.CreateNode("UIPopupTestPause", parent);
        engine::ui::RectOf(root)->Stretch();
        engine::Node* panel = engine::ui::CreateRectNode(root, "Panel", {}, {600, 600});
        panel->AddBehaviour<engine::ui::Image>();
        panel->AddBehaviour<engine::ui::CanvasGroup>();
        // The clips are bound to the child by name, so this string has to match the panel node
        // created above.
        PopupAnimationClips::AddTo(*root->AddBehaviour<engine::ui::Animator>(), "Panel");
        root->AddBehaviour<UIPopupTestPause>();
        return root;
    });
}

void PressBack(Launch& launch) {
    // The key is injected before the step, so the frame that follows is the one that handles it.
    engine::Input::InjectBackKey();
    launch.Step();
}

}  // namespace

// Finding the same object after the scene loads shows that it was carried over and not built
// again.
TEST(MainObject, SurvivesSceneLoadsAndCountsGameTime) {
    TempDir dir;
    Launch launch(dir.path);
    ASSERT_TRUE(launch.StepUntilReady());
    ASSERT_NE(launch.world.tree.Find("Main"), nullptr);
    EXPECT_EQ(launch.world.tree.Find("Main")->GetBehaviour<plinkora::Main>(), launch.main);

    const float before = Data::User::playTime;
    launch.Step(60);
    // 60 frames have to add one second, within a thousandth.
    EXPECT_NEAR(Data::User::playTime - before, 1.0f, 1e-3f);
    engine::Time::SetTimeScale(0.0f);
    launch.Step(60);
    // Restored before the check, because the scale is global and would stay at 0 for later tests.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(Data::User::playTime - before, 1.0f, 1e-3f);
}

TEST(SceneGameBackKey, OpensPauseOnlyWhenNothingElseTakesIt) {
    TempDir dir;
    Launch launch(dir.path);
    RegisterTestPause();
    SceneGameUI::BindPausePopup<UIPopupTestPause>();
    g_pauseOpened = 0;
    ASSERT_TRUE(launch.StepUntilReady());
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    launch.Step(30);  // the title's fade-in is over
    // The first press is meaningful only with no scene fade running, since a fade takes the key,
    // as the later part of this test shows.
    ASSERT_EQ(ui->sceneFadeState(), FADE_STATE::NONE);

    PressBack(launch);
    EXPECT_EQ(g_pauseOpened, 1);
    ASSERT_EQ(ui->openPopups().size(), 1u);
    // Again while its open animation plays: the popup takes the key and ignores it.
    PressBack(launch);
    EXPECT_EQ(g_pauseOpened, 1);
    EXPECT_EQ(ui->openPopups().size(), 1u);

    ui->CloseAllPopup();
    launch.Step(30);
    ASSERT_TRUE(ui->openPopups().empty());
    // A faded reload of the game scene swallows the key.
    ui->SetScene<SceneGame>(true);
    launch.Step();
    // Confirms that the fade has begun; otherwise the press below would test an ordinary frame.
    ASSERT_NE(ui->sceneFadeState(), FADE_STATE::NONE);
    PressBack(launch);
    EXPECT_EQ(g_pauseOpened, 1);
    ASSERT_TRUE(launch.StepUntilReady());
    launch.Step(30);
    PressBack(launch);
    // The count goes from 1 to 2, so the press during the fade was dropped and not kept for later,
    // and the key works again in the reloaded scene.
    EXPECT_EQ(g_pauseOpened, 2);
}

TEST(SceneGameBackKey, GameSceneRegistersOncePerBuild) {
    TempDir dir;
    Launch launch(dir.path);
    ASSERT_TRUE(launch.StepUntilReady());
    SceneGameUI::Register();  // registering again adds nothing
    // The scene is rebuilt after the second registration, so a registration that had doubled would
    // show as two views under the scene's root.
    UIManager::Instance()->SetScene<SceneGame>(false);
    ASSERT_TRUE(launch.StepUntilScene("SceneGame"));
    launch.Step(3);
    std::vector<SceneGameUI*> views;
    launch.world.tree.Find("SceneGame")->GetBehavioursInChildren<SceneGameUI>(views, true);
    EXPECT_EQ(views.size(), 1u);
}
