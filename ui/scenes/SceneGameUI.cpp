/*
 * Adds the screen part to the game scene by wrapping the scene's registered builder. HookScene
 * needs that builder to be registered already; from then on, building the scene also runs Attach,
 * which puts this view on the scene root. Once enabled, the view shows the banner and starts the
 * music.
 */
#include "ui/scenes/SceneGameUI.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "round/SceneGame.h"
#include "services/AdManager.h"
#include "ui/SoundManager.h"

#include <string>

using engine::Node;
using engine::SceneTree;

namespace {

// The round's builder, then this view. A named type, so a builder already wrapped is recognised.
struct HookedSceneGame {
    engine::SceneFactory inner;
    void operator()(SceneTree& tree) const {
        // The inner builder runs first, since Attach searches the tree for the scene root.
        inner(tree);
        SceneGameUI::Attach(tree);
    }
};

}  // namespace

bool SceneGameUI::HookScene() {
    const std::string name(SceneGame::SceneName);
    const engine::SceneFactory* factory = engine::Registry::FindScene(name);
    if (!factory) {
        return false;
    }
    // A builder that is already a HookedSceneGame is left alone, so calling HookScene twice does
    // not nest the wrappers.
    if (factory->target<HookedSceneGame>() == nullptr) {
        engine::Registry::RegisterScene(name, HookedSceneGame{*factory});
    }
    return true;
}

SceneGameUI* SceneGameUI::Attach(SceneTree& tree) {
    Node* root = tree.Find(SceneGame::SceneName);
    if (!root) {
        engine::Log::Warning("game scene: no scene root; its screen part gets a node of its own");
        root = tree.CreateNode("SceneGameUI");
    }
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
    if (openPausePopup) {
        openPausePopup();
        return;
    }
    // Static, so the warning appears once per run of the program, however many views are created.
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::Log::Warning("game scene: no pause popup is bound; the back key does nothing");
    }
}
