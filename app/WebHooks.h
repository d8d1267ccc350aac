#pragma once

namespace engine {
class FrameLoop;
}

namespace plinkora {

// The browser page's view of the game (emscripten builds only; elsewhere Install does nothing):
// each round state is logged as a console line "plinkora: state NAME level N score S", and the
// page reads the state, score and the loaded save through exported functions (web/shell.html
// wraps them as window.plinkora); a page opened with ?test may also add balls for its frame-rate
// check. Settings are flushed when the page is hidden.
class WebHooks {
public:
    static void Install(engine::FrameLoop& loop);
};

}  // namespace plinkora
