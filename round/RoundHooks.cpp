/*
 * Builds the callback sets through which the round reaches progress, gems, items, the next attempt
 * and music. Defaults fills every hook but the two for music, and WithServices takes that set and
 * adds them. The lambdas capture nothing and look up their data or manager when called, so a set
 * holds no pointer that a scene change could leave stale.
 */
#include "round/RoundHooks.h"

#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneTree.h"
#include "progress/ControllerItem.h"
#include "progress/ControllerLevel.h"
#include "progress/ControllerUser.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

RoundHooks RoundHooks::Defaults() {
    RoundHooks hooks;
    hooks.clearLevel = [] { Controller::Level::ClearLevel(); };
    hooks.setEnableAdsSplash = [](bool isEnable) { Controller::Level::SetEnableAdsSplash(isEnable); };
    hooks.addGem = [](int gem) { Controller::User::AddGem(gem); };
    hooks.gemBalance = [] { return SavedGemBalance(); };
    hooks.useItem = [](ITEM_TYPE type, int count) { Controller::Item::UseItem(type, count); };
    hooks.isShowSplashTutorial = [] {
        const auto& local = Data::User::userData.saveLocalData;
        // Without local save data the tutorial counts as shown, matching the setter below, which
        // then has nowhere to store the flag.
        return !local || local->isShowSplashTutorial;
    };
    hooks.setShowSplashTutorial = [] {
        if (const auto& local = Data::User::userData.saveLocalData) {
            local->isShowSplashTutorial = true;
        }
    };
    hooks.startNextAttempt = [] {
        // The attempt is prepared before any scene load; on failure the early return leaves the
        // current scene running.
        if (!Controller::Ingame::InitData()) {
            engine::Log::Error(
                engine::Format("level {0} cannot be played; the game scene stays", Data::Ingame::level));
            return;
        }
        // The UI manager makes the scene change when there is one; otherwise the current tree
        // loads the scene directly.
        if (UIManager* ui = UIManager::Instance()) {
            ui->SetScene(SceneClass{"SceneGame"}, true);
        } else if (engine::SceneTree* tree = engine::SceneTree::Current()) {
            tree->LoadScene("SceneGame");
        }
    };
    return hooks;
}

RoundHooks RoundHooks::WithServices() {
    RoundHooks hooks = Defaults();
    // The music belongs to the sound manager once it runs; until then there is none to change.
    hooks.stopBGM = [] {
        if (SoundManager::HasInstance()) {
            SoundManager::Instance()->PlayBGM(SoundManager::SOUND_BGM_TYPE::NONE);
        }
    };
    hooks.changeBGMVolume = [](float volume) {
        if (SoundManager::HasInstance()) {
            SoundManager::Instance()->ChangeBGMVolume(volume);
        }
    };
    return hooks;
}

int RoundHooks::SavedGemBalance() {
    const auto& save = Data::User::userData.saveData;
    return save ? save->gem : 0;
}
