#pragma once

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
class IAdPlaceholderView;

// Development settings of the boot scene; off unless the command line turns them on.
struct SceneIntroSettings {
    // Levels before testOpenStage complete with 3 stars, that level open, later levels closed.
    bool testStage = false;
    int testOpenStage = 1;
};

// The boot scene: loads the tables, the save and the runtime records, starts the platform
// services, the controllers, localisation and sound, starts the sign-in without waiting for it,
// waits 0.5 s and moves on to the terms scene (Korea, until accepted) or the title scene.
class SceneIntro : public engine::Behaviour {
public:
    static constexpr float kWaitSeconds = 0.5f;

    bool testStage = false;
    int testOpenStage = 1;

    // Copied into each boot view when it is made (the command line fills it).
    static inline SceneIntroSettings developmentSettings;
    // The rewarded ads' full-screen view; null (headless) completes a shown ad at once.
    static inline IAdPlaceholderView* adPlaceholderView = nullptr;

    // Registers "SceneIntro", whose view runs the boot when it starts.
    static void Register();
    static engine::Node* Build(engine::SceneTree& tree);

    // True once this run has read the player's save. Nothing may write the save before that: it
    // would replace the player's data with a new game.
    static bool IsSaveLoaded() { return s_saveLoaded; }
    // Tests that build the records themselves say so here; false forgets it.
    static void SetSaveLoaded(bool loaded) { s_saveLoaded = loaded; }

    // The boot's steps, in their order.
    static void LoadGameData();
    static void StartServices();
    static void InitLocalisation();
    static void InitSound();
    static void ApplyTestStage(int openStage);
    static void StartLogin();
    // "SceneTerm" while the Korean terms wait for acceptance, else "SceneTitle".
    static void GoToNextScene();

    void Awake() override;
    void Start() override;

private:
    engine::Routine Boot();

    static inline bool s_saveLoaded = false;
};
