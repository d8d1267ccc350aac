#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Plays one clip at a time on a node (clip, volume, loop, mute, play, pause, stop). Stops when its
// node is deactivated or destroyed.
class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A new clip stops the current one.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_volume; }
    void SetVolume(float volume);  // 0..1
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }  // takes effect at the next Play
    bool mute() const { return m_mute; }
    void SetMute(bool mute);  // keeps playing, silently

    // From the start (restarts a playing clip).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused.
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyVolume();

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_paused = false;
    int m_voice = -1;
    std::uint32_t m_generation = 0;
};

}  // namespace engine
