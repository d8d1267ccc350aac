#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class AudioClip;
}

namespace engine::detail {

// Per-clip device data, loaded on first use while a device is open. Engine-internal.
struct ClipData {
    void* chunk = nullptr;  // Mix_Chunk*
    void* music = nullptr;  // Mix_Music*
    bool chunkFailed = false;
    bool musicFailed = false;
    void Release();
    ~ClipData() { Release(); }
};

// Voices: one playing clip each, on a mixer channel or on the null clock.
class Mixer {
public:
    // Returns the voice index (generation in `generation`), or -1 when nothing could play.
    static int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
                    std::uint32_t& generation);
    static void Stop(int voice, std::uint32_t generation);
    static void SetPaused(int voice, std::uint32_t generation, bool paused);
    static void SetVolume(int voice, std::uint32_t generation, float volume);
    static bool IsPlaying(int voice, std::uint32_t generation);
    static float effectsVolume();
    static float musicVolume();
    static bool deviceOpen();
};

}  // namespace engine::detail
