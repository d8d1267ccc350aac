/*
 * Drives one mixer voice, known by the index and generation that Mixer::Play hands out. Volume and
 * mute are kept here too, so values set while nothing plays reach the next Play.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/Mixer.h"

#include <algorithm>

namespace engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip != m_clip) {
        Stop();
        m_clip = std::move(clip);
    }
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // Mute sends 0 but leaves m_volume alone, so unmuting brings back the old level.
    detail::Mixer::SetVolume(m_voice, m_generation, m_mute ? 0.0f : m_volume);
}

void AudioSource::Play() {
    // Must come before m_voice is overwritten, or the old voice could no longer be stopped from
    // here.
    Stop();
    if (!m_clip) {
        return;
    }
    m_voice = detail::Mixer::Play(m_clip, m_loop, m_mute ? 0.0f : m_volume, m_generation);
}

void AudioSource::Pause() {
    // A clip that has already ended is not marked paused.
    if (isPlaying()) {
        detail::Mixer::SetPaused(m_voice, m_generation, true);
        m_paused = true;
    }
}

void AudioSource::UnPause() {
    if (m_paused) {
        detail::Mixer::SetPaused(m_voice, m_generation, false);
        m_paused = false;
    }
}

void AudioSource::Stop() {
    detail::Mixer::Stop(m_voice, m_generation);
    m_voice = -1;
    m_paused = false;
}

bool AudioSource::isPlaying() const {
    return !m_paused && detail::Mixer::IsPlaying(m_voice, m_generation);
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
