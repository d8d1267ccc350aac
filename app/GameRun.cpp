/*
 * Plays the game frame by frame on a scene tree and loop it owns. The constructor attaches
 * physics, rendering, UI and the startup to the loop before it loads the first scene. Frame then
 * ticks the loop until a quit, the frame count or the driver's steps end it, and End closes
 * everything and settles the exit code. m_code carries a failed step from Frame to End.
 */
#include "app/GameRun.h"

#include "app/Startup.h"
#include "app/UiDriver.h"
#include "engine/audio/Audio.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/io/FolderLock.h"
#include "engine/io/SettingsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "round/AttemptRecorder.h"
#include "round/SceneGameBoot.h"
#include "save/Save.h"

#include <cstdio>

namespace plinkora {

// Made in this order and taken down in the reverse one: the loop's hooks point into the tree.
struct GameRun::World {
    engine::SceneTree tree;
    engine::FrameLoop loop{tree};
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::Renderer renderer;
    explicit World(engine::RenderDevice& device) : renderer(device) {}
};

GameRun::GameRun(const AppOptions& options, std::unique_ptr<Startup> startup,
                 std::unique_ptr<UiDriver> driver, std::unique_ptr<engine::FolderLock> lock,
                 const std::string& sceneName)
    : m_options(options),
      m_startup(std::move(startup)),
      m_driver(std::move(driver)),
      m_lock(std::move(lock)) {
    engine::Platform& platform = engine::Platform::Instance();
    engine::Time::Reset();
    m_world = std::make_unique<World>(*platform.device());
    World& w = *m_world;
    platform.Attach(w.loop);
    w.physics = SceneGameBoot::AttachPhysics(w.tree, w.loop);
    w.renderer.Attach(w.loop, w.tree);
    engine::ui::UiSystem::Attach(w.loop, w.tree);
    m_startup->Attach(w.loop, w.tree, platform);
    if (!options.screenshot.empty() && !platform.isOffscreen()) {
        platform.device()->SetCaptureFrames(true);
    }
    w.tree.LoadSceneNow(sceneName);

    // Headless runs are repeatable: a fixed frame time unless one is given.
    m_fixed = options.headless || options.fixedDt > 0;
    m_fixedDt = options.fixedDt > 0 ? static_cast<float>(options.fixedDt) : 1.0f / 60.0f;
    // A headless run with neither --frames nor steps would have nothing to end it, so it plays one
    // frame. With steps, -1 stays and the driver decides.
    m_frames = options.headless && options.frames < 0 && !m_driver ? 1 : options.frames;
    m_stepsDone = !m_driver;
    m_last = engine::Platform::MonotonicSeconds();
}

GameRun::~GameRun() = default;

engine::FrameLoop& GameRun::loop() {
    return m_world->loop;
}

bool GameRun::Frame() {
    // Unfinished steps outweigh the frame count: with --frames 100, steps that need 200 frames get
    // all 200, while steps done after 40 are followed by 60 more frames.
    if (!(!m_stepsDone || m_frames < 0 || m_frame < m_frames)) {
        return false;
    }
    if (m_stepsDone && m_driver && m_frames < 0) {
        return false;  // the steps ran out and no frame count was asked for
    }
    engine::Platform& platform = engine::Platform::Instance();
    World& w = *m_world;
    const double now = engine::Platform::MonotonicSeconds();
    const float dt = m_fixed ? m_fixedDt : static_cast<float>(now - m_last);
    m_last = now;
    if (m_driver && !m_stepsDone) {
        m_driver->BeforeFrame(w.tree, platform.device(), m_frame);
    }
    w.loop.Tick(dt);
    if (m_driver) {
        const UiDriver::Status status = m_driver->AfterFrame(w.tree, m_frame);
        if (status == UiDriver::Status::Failed) {
            std::fprintf(stderr, "plinkora: --input %s: %s\n", m_options.inputFile.c_str(),
                         m_driver->failure().c_str());
            m_code = 3;
            return false;
        }
        m_stepsDone = status == UiDriver::Status::Done;
    }
    ++m_frame;
    if (platform.quitRequested()) {
        return false;
    }
    if (!m_fixed && engine::Time::targetFrameRate() > 0) {
        // Vsync usually paces the loop; this keeps a software renderer from spinning.
        const double budget = 1.0 / engine::Time::targetFrameRate();
        // At a target of 60 the budget is 16.7 ms; a frame that took 4 ms asks for about 11.7 ms
        // of sleep. The last millisecond is left free so that waking late does not miss the next
        // frame.
        engine::Platform::Sleep(budget - (engine::Platform::MonotonicSeconds() - now) - 0.001);
    }
    return true;
}

int GameRun::End() {
    engine::Platform& platform = engine::Platform::Instance();
    int code = m_code;
    // The order matters: Finish and the screenshot need the tree and the device, so they come
    // before the world is dropped and the platform closed. The save listener goes only after the
    // last flush.
    m_startup->Finish();
    if (!m_options.screenshot.empty()) {
        engine::Bitmap shot = platform.device()->ReadPixels();
        if (!shot.SavePng(m_options.screenshot)) {
            code = 1;
        }
    }
    engine::Audio::Close();
    m_world.reset();
    AttemptRecorder::Stop();  // an attempt still in play is kept as far as it went
    const bool settingsWritten = engine::SettingsStore::Instance().Flush();
    Save::SetSaveFailedListener({});
    platform.Close();
    // Looked at only while the code is still 0, so an earlier failure keeps its own code.
    if (code == 0 && (!Save::LastSaveResult().ok || !settingsWritten)) {
        std::fprintf(stderr, "plinkora: the last save was not written whole; the save before it is kept\n");
        code = 1;
    }
    return code;
}

}  // namespace plinkora
