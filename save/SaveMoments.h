#pragma once

#include "engine/core/Event.h"

namespace engine {
class Platform;
}

namespace Save {

// Saves when the application goes to the background (minimised, or the OS's last warning before
// it suspends the app) and when it is asked to quit. Level clears save on their own.
class SaveMoments {
public:
    SaveMoments() = default;
    ~SaveMoments() { Detach(); }
    SaveMoments(const SaveMoments&) = delete;
    SaveMoments& operator=(const SaveMoments&) = delete;

    void Attach(engine::Platform& platform);
    void Detach();

private:
    engine::Platform* m_platform = nullptr;
    engine::Event::Token m_background = 0;
    engine::Event::Token m_minimised = 0;
    engine::Event::Token m_quit = 0;
};

}  // namespace Save
