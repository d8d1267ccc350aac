#pragma once

namespace engine::detail {

// SDL keeps a little per-thread state (its error buffer) until SDL_Quit; every engine entry that
// touches SDL calls this so the process ends with SDL shut down, whoever used it first.
void QuitSdlAtExit();

}  // namespace engine::detail
