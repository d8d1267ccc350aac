/*
 * Saves the game when the player leaves it and counts the time played. Create puts a Main on its
 * own node, which outlives scene changes, and subscribes it to the platform's events. Those events
 * end in OnApplicationPause or OnApplicationQuit, and both go through SaveNow, which refuses to
 * write until the save has been loaded.
 */
#include "app/Main.h"

#include "scenes/SceneIntro.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "progress/ControllerDaily.h"
#include "save/Save.h"
#include "ui/UIManager.h"

#include <string>

namespace plinkora {

Main* Main::Create(engine::SceneTree& tree, engine::Platform& platform) {
    engine::Node* node = tree.CreateNode("Main");
    Main* main = node->AddBehaviour<Main>();
    main->Listen(platform);
    return main;
}

void Main::Awake() {
    tree()->DontDestroyOnLoad(node());
}

void Main::OnDestroy() {
    StopListening();
}

// Stops listening first, so a second call does not leave two sets of handlers. The handlers hold a
// Ref and test it, because an event could otherwise reach a Main that is gone.
void Main::Listen(engine::Platform& platform) {
    StopListening();
    m_platform = &platform;
    engine::Ref<Main> self(this);
    auto pause = [self] {
        if (Main* m = self.Get()) {
            m->OnApplicationPause(true);
        }
    };
    m_focusLost = platform.onFocusLost.Add(pause);
    m_minimised = platform.onMinimised.Add(pause);
    m_background = platform.onWillEnterBackground.Add(pause);
    m_focusGained = platform.onFocusGained.Add([self] {
        if (Main* m = self.Get()) {
            m->OnApplicationPause(false);
        }
    });
    m_quit = platform.onQuitRequested.Add([self] {
        if (Main* m = self.Get()) {
            m->OnApplicationQuit();
        }
    });
}

void Main::StopListening() {
    // A null m_platform means nothing is subscribed, so this may be called repeatedly.
    if (!m_platform) {
        return;
    }
    m_platform->onFocusLost.Remove(m_focusLost);
    m_platform->onMinimised.Remove(m_minimised);
    m_platform->onWillEnterBackground.Remove(m_background);
    m_platform->onFocusGained.Remove(m_focusGained);
    m_platform->onQuitRequested.Remove(m_quit);
    m_platform = nullptr;
}

void Main::Update() {
    if (engine::Input::backKeyPressed()) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->AndroidBackKey();
        }
    }
    // Time before the save is loaded is not counted.
    if (SceneIntro::IsSaveLoaded()) {
        Controller::PlayTime::AddPlayTime(engine::Time::deltaTime());
    }
}

void Main::OnApplicationPause(bool isPause) {
    // Nothing happens on the way back (no ad is shown on return).
    if (!isPause) {
        m_isInBackground = false;
        return;
    }
    if (m_isInBackground) {
        return;  // the same trip to the background: focus lost, then minimised
    }
    m_isInBackground = true;
    SaveNow("background");
}

void Main::OnApplicationQuit() {
    // Repeated quit requests save only once.
    if (m_hasQuit) {
        return;
    }
    m_hasQuit = true;
    SaveNow("quit");
}

void Main::SaveNow(const char* moment) {
    if (!SceneIntro::IsSaveLoaded()) {
        // Before the boot has read the save, writing would replace the player's data with a new game.
        engine::Log::Dev(std::string("save skipped (") + moment + "): the save was not loaded in this run");
        return;
    }
    const Save::SaveResult result = Save::SaveData();
    ++m_saveCount;
    if (result.ok) {
        engine::Log::Dev(std::string("saved (") + moment + ")");
    } else {
        // front() needs at least one entry, so a failed result must name a failure.
        engine::Log::Warning(std::string("save (") + moment + ") failed: " + result.failures.front());
    }
}

}  // namespace plinkora
