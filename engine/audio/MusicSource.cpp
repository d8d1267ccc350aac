/*
 * Plays one clip as SDL_mixer's music stream, or only tracks time when no device is open. Play
 * records the end time on the unscaled clock, and Pause and UnPause shift it. With a device,
 * isPlaying asks SDL_mixer instead.
 */
#include "engine/audio/MusicSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace engine {
namespace {
Mix_Music* MusicOf(AudioClip& clip) {
    detail::ClipData& d = clip.data();
    // Loads on first use and remembers a failure, so a bad file is tried and logged once until
    // ClipData::Release clears the flag.
    if (!d.music && !d.musicFailed) {
        d.music = Mix_LoadMUS(clip.file().string().c_str());
        if (!d.music) {
            d.musicFailed = true;
            Log::Warning("music \"" + clip.path() + "\" cannot be decoded: " + Mix_GetError());
        }
    }
    return static_cast<Mix_Music*>(d.music);
}
}  // namespace

void MusicSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip != m_clip) {
        Stop();
        m_clip = std::move(clip);
    }
}

void MusicSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    Refresh();
}

void MusicSource::SetMute(bool mute) {
    m_mute = mute;
    Refresh();
}

void MusicSource::Refresh() {
    if (detail::Mixer::deviceOpen()) {
        // Both volumes multiply: 0.5 here and 0.5 overall give 0.25, which is 32 of
        // MIX_MAX_VOLUME's 128.
        const float v = m_mute ? 0.0f : m_volume * detail::Mixer::musicVolume();
        Mix_VolumeMusic(static_cast<int>(v * MIX_MAX_VOLUME));
    }
}

void MusicSource::Play() {
    Stop();
    if (!m_clip) {
        return;
    }
    m_playing = true;
    m_endTime = Time::unscaledTime() + m_clip->length();
    if (detail::Mixer::deviceOpen()) {
        Mix_Music* music = MusicOf(*m_clip);
        if (!music || Mix_PlayMusic(music, m_loop ? -1 : 1) != 0) {
            // Undoes the mark set above, so a failed start does not count as playing.
            m_playing = false;
            return;
        }
        Refresh();
    }
}

void MusicSource::Pause() {
    if (!isPlaying()) {
        return;
    }
    m_paused = true;
    // An end at 30 s paused at 12 s leaves 18 s; resuming at 50 s moves the end to 68 s.
    m_remaining = m_endTime - Time::unscaledTime();
    if (detail::Mixer::deviceOpen()) {
        Mix_PauseMusic();
    }
}

void MusicSource::UnPause() {
    if (!m_paused) {
        return;
    }
    m_paused = false;
    m_endTime = Time::unscaledTime() + m_remaining;
    if (detail::Mixer::deviceOpen()) {
        Mix_ResumeMusic();
    }
}

void MusicSource::Stop() {
    // Halts the stream only if this source started it.
    if (m_playing && detail::Mixer::deviceOpen()) {
        Mix_HaltMusic();
    }
    m_playing = false;
    m_paused = false;
}

bool MusicSource::isPlaying() const {
    if (!m_playing || m_paused) {
        return false;
    }
    if (detail::Mixer::deviceOpen()) {
        return Mix_PlayingMusic() != 0;
    }
    // A loop ignores the end time, while an unlooped clip of length 0 is over at once.
    return m_loop || Time::unscaledTime() < m_endTime;
}

}  // namespace engine
