/*
 * Frees the SDL_mixer data a clip has loaded; the clip is its sole owner, so both go together.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/detail/Mixer.h"

#include <SDL_mixer.h>

namespace engine {

namespace detail {
void ClipData::Release() {
    if (chunk) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
        chunk = nullptr;
    }
    if (music) {
        Mix_FreeMusic(static_cast<Mix_Music*>(music));
        music = nullptr;
    }
    // Forgetting earlier failures lets the next use try to load again.
    chunkFailed = musicFailed = false;
}
}  // namespace detail

AudioClip::AudioClip(std::string path, std::filesystem::path file, float length)
    : m_path(std::move(path)),
      m_file(std::move(file)),
      m_length(length),
      m_data(std::make_unique<detail::ClipData>()) {}

AudioClip::~AudioClip() = default;

}  // namespace engine
