#pragma once

#include "app/App.h"

#include <memory>
#include <string>

namespace engine {
class FolderLock;
class FrameLoop;
}  // namespace engine

namespace plinkora {

class Startup;
class UiDriver;

// One run of the game from an open window to its end: the scene tree, the frame loop and what
// hangs on them. The desktop calls Frame in a loop; the browser calls it from its own animation
// frames, so nothing a run needs may live on a caller's stack.
class GameRun {
public:
    // The platform's window is open and the startup prepared.
    GameRun(const AppOptions& options, std::unique_ptr<Startup> startup, std::unique_ptr<UiDriver> driver,
            std::unique_ptr<engine::FolderLock> lock, const std::string& sceneName);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Plays one frame; false when the run is over (quit, frame count, the steps done or failed).
    bool Frame();
    // The quit save, the screenshot, the last flush; returns the exit code. Call once.
    int End();
    engine::FrameLoop& loop();

private:
    struct World;
    AppOptions m_options;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<UiDriver> m_driver;
    std::unique_ptr<engine::FolderLock> m_lock;
    std::unique_ptr<World> m_world;
    int m_frame = 0;
    int m_frames = -1;
    bool m_stepsDone = true;
    bool m_fixed = false;
    float m_fixedDt = 1.0f / 60.0f;
    double m_last = 0.0;
    int m_code = 0;
};

}  // namespace plinkora
