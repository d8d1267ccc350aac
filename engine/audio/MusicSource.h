#pragma once

#include <memory>

namespace engine {

class AudioClip;

// The music stream (one at a time). Fades are the game's: it sets the volume each frame.
class MusicSource {
public:
    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_volume; }
    void SetVolume(float volume);  // 0..1
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool mute() const { return m_mute; }
    void SetMute(bool mute);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }

    // Applies the volume after the overall music volume changed.
    void Refresh();

private:
    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_loop = true;
    bool m_mute = false;
    bool m_paused = false;
    bool m_playing = false;
    double m_endTime = 0.0;    // null backend: unscaled time the music ends
    double m_remaining = 0.0;  // null backend: seconds left while paused
};

}  // namespace engine
