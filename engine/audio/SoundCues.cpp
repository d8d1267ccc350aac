/*
 * Provides one shared SoundCues that ignores its cues, created on first use.
 */
#include "engine/audio/SoundCues.h"

namespace engine {

namespace {

class SilentCues final : public SoundCues {
public:
    void Play(std::string_view) override {}
};

}  // namespace

SoundCues& SoundCues::Silent() {
    static SilentCues silent;
    return silent;
}

}  // namespace engine
