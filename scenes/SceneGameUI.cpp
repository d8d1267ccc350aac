/*
 * Registers the game scene's builder and runs the screen side of that scene. Each build makes the
 * round first, then adds this view, the background and the HUD to the same tree. Showing the view
 * requests the banner, starts the music and hands the callbacks to the UI manager, through which
 * back-key presses arrive.
 */
#include "scenes/SceneGameUI.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "round/SceneGame.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/UIIngameHud.h"
#include "ui/meta/UIBackground.h"

#include <string>

using engine::Node;
using engine::SceneTree;

void SceneGameUI::Register(RoundHooks hooks) {
    SceneGame::RegisterTemplates();
    engine::Registry::RegisterScene(std::string(SceneGame::SceneName),
                                    [hooks = std::move(hooks)](SceneTree& tree) {
                                        RoundBindings bindings;
                                        // Copied, not moved, so the captured hooks are still whole
                                        // when the scene is built again.
                                        bindings.hooks = hooks;
                                        bindings.sound = &SoundManager::Cues();
                                        bindings.analytics = &AnalyticsManager::Sink();
                                        SceneGame::BuildForPlay(tree, bindings);
                                        // Has to follow BuildForPlay: Attach finds the root by
                                        // name, and without one it would put the view on a
                                        // separate node.
                                        Attach(tree);
                                        UIBackground::Attach(tree);
                                        UIIngameHud::Attach(tree);
                                    });
}

SceneGameUI* SceneGameUI::Attach(SceneTree& tree) {
    Node* root = tree.Find(SceneGame::SceneName);
    if (!root) {
        engine::Log::Warning("game scene: no scene root; its screen part gets a node of its own");
        root = tree.CreateNode("SceneGameUI");
    }
    // A repeated Attach returns the view already there, so one root does not get two views.
    if (SceneGameUI* existing = root->GetBehaviour<SceneGameUI>()) {
        return existing;
    }
    return root->AddBehaviour<SceneGameUI>();
}

void SceneGameUI::OnEnable() {
    engine::Log::Dev(engine::Format("game scene shown: frame {0}, {1:F2} s", engine::Time::frameCount(),
                                    engine::Time::realtimeSinceStartup()));
    AdManager::Instance().ShowBanner(BANNER_TYPE::NORMAL);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayBGM(SoundManager::SOUND_BGM_TYPE::bgm);
    }
    SceneBase::OnEnable();
}

void SceneGameUI::AndroidBackKey() {
    // The bound function takes precedence over the popup registered by name. Testing it first
    // matters, because calling an empty std::function throws.
    if (openPausePopup) {
        openPausePopup();
        return;
    }
    // A pause popup registered by name (its class lives above this scene's includes).
    if (UIManager* ui = UIManager::Instance(); ui && ui->CanOpenPopup("UIPopupPause")) {
        ui->OpenPopupByName("UIPopupPause");
        return;
    }
    // Static, so the warning is logged once per run, not at each key press or for each new scene.
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::Log::Warning("game scene: no pause popup is bound; the back key does nothing");
    }
}
