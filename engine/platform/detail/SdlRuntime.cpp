/*
 * Registers one process-exit hook that shuts SDL down, however often it is called.
 */
#include "engine/platform/detail/SdlRuntime.h"

#include <SDL.h>

#include <cstdlib>

namespace engine::detail {

void QuitSdlAtExit() {
    // The static initialiser runs once, so repeated calls add no second hook.
    static const bool registered = [] { return std::atexit([] { SDL_Quit(); }) == 0; }();
    (void)registered;
}

}  // namespace engine::detail
