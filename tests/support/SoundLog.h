#pragma once

#include "engine/audio/SoundCues.h"

#include <string>
#include <string_view>
#include <vector>

// Sound cues that only note what was asked for, in order.
struct SoundLog : engine::SoundCues {
    std::vector<std::string> cues;
    void Play(std::string_view cue) override { cues.emplace_back(cue); }
};
