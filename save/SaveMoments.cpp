/*
 * Ties the save's pause and quit handlers to three platform events, and unties them with the
 * tokens kept from Attach.
 */
#include "save/SaveMoments.h"

#include "engine/platform/Platform.h"
#include "save/Save.h"

namespace Save {

void SaveMoments::Attach(engine::Platform& platform) {
    // Without this, a second Attach would overwrite the old tokens and leave those handlers
    // subscribed for good.
    Detach();
    m_platform = &platform;
    m_background = platform.onWillEnterBackground.Add([] { OnApplicationPause(true); });
    m_minimised = platform.onMinimised.Add([] { OnApplicationPause(true); });
    m_quit = platform.onQuitRequested.Add([] { OnApplicationQuit(); });
}

void SaveMoments::Detach() {
    if (m_platform == nullptr) {
        return;
    }
    m_platform->onWillEnterBackground.Remove(m_background);
    m_platform->onMinimised.Remove(m_minimised);
    m_platform->onQuitRequested.Remove(m_quit);
    m_platform = nullptr;
}

}  // namespace Save
