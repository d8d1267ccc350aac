#pragma once

#include <string_view>

namespace engine {

// Short sounds by cue name ("boom", "button", "brickImpact"): the one way game code asks for an
// effect sound. The game's sound player stands behind it with its guards (one start of a cue per
// repeat window of real time, a small pool of voices that drops the oldest); a cue it does not
// know, or a muted or missing player, plays nothing. The scene builder hands one to every part
// that makes sounds; holders that were handed none play through Silent().
class SoundCues {
public:
    virtual ~SoundCues() = default;
    virtual void Play(std::string_view cue) = 0;

    // Plays nothing: tests, headless tools, the scenario runner.
    static SoundCues& Silent();
};

}  // namespace engine
