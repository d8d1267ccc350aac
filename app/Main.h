#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Node;
class Platform;
class SceneTree;
}  // namespace engine

namespace plinkora {

// The persistent application object. Every frame it hands a back-key press to the UI manager and
// adds the frame's game time to the play time. It writes the whole save when the application
// leaves the foreground (focus lost, minimised, or the OS's last warning before it suspends the
// app) and when it quits (the window's close button, SIGTERM, the end of a run). A stretch in the
// background saves once however many of those events it brings; it ends when focus returns.
class Main : public engine::Behaviour {
public:
    // The "Main" node of `tree`, made and kept across scene loads, listening to `platform`.
    static Main* Create(engine::SceneTree& tree, engine::Platform& platform);

    void Listen(engine::Platform& platform);
    void StopListening();

    // Focus lost / minimised / going to the background (true), or back in the foreground (false).
    void OnApplicationPause(bool isPause);
    void OnApplicationQuit();

    // Saves written by this object (for the start-up's report and tests).
    int saveCount() const { return m_saveCount; }
    bool isInBackground() const { return m_isInBackground; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SaveNow(const char* moment);

    engine::Platform* m_platform = nullptr;
    engine::Event::Token m_focusLost = 0;
    engine::Event::Token m_minimised = 0;
    engine::Event::Token m_background = 0;
    engine::Event::Token m_focusGained = 0;
    engine::Event::Token m_quit = 0;
    bool m_isInBackground = false;
    bool m_hasQuit = false;
    int m_saveCount = 0;
};

}  // namespace plinkora
