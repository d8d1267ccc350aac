#pragma once

#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class FrameLoop;
class Platform;
class PhysicsWorld;
class SceneTree;
}  // namespace engine

namespace plinkora {

struct AppOptions;
class Main;

// Everything the played game connects before its first frame, in this order: the command line's
// locale overrides, the hooks between the subsystems, the scenes and views; then, once the frame
// loop exists, the physics, the ad queue, the persistent Main and the ending signals. The boot
// scene (SceneIntro) does the rest of the start-up order on its first frames.
class Startup {
public:
    explicit Startup(const AppOptions& options);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // First, before anything is read or made: a bad --lang or --country prints one line on stderr
    // and gives exit code 2; otherwise 0.
    int CheckOptions();
    // Before the window opens, after every other registration: hooks and scenes.
    void Prepare();
    // After the loop and its tree are made, before the first scene loads.
    void Attach(engine::FrameLoop& loop, engine::SceneTree& tree, engine::Platform& platform);
    // The run ends (quit asked, or the frame limit reached): the quit save if it has not happened,
    // then the physics goes, before the tree does.
    void Finish();

    Main* main() const;

    // Every hook between the subsystems (sound, localisation, native bridge, game services,
    // analytics, ads, the round's seams and the UI sound). Tests call it too.
    static void InstallHooks();
    // The scenes of the start-up and the game, and the shared views' templates.
    static void RegisterScenes();
    // SIGTERM and SIGINT ask the game to quit at the next frame instead of killing it, so the
    // quit save runs. A second signal ends the process at once.
    static void InstallSignalHandlers();
    static bool TerminationRequested();
    static void ClearTerminationRequest();

private:
    // --dev-popup: the named popup opens once the round first waits for a shot.
    void AddDevPopupHook(engine::FrameLoop& loop, engine::SceneTree& tree);

    const AppOptions& m_options;
    engine::Platform* m_platform = nullptr;
    std::unique_ptr<engine::PhysicsWorld> m_physics;
    engine::Ref<Main> m_main;
};

}  // namespace plinkora
