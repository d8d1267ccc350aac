#pragma once

#include <memory>
#include <string_view>

namespace engine {

class AudioClip;
class MusicSource;

// The sound output. With a device (SDL_mixer) sources really play; without one (no device opened,
// and always headless) the null backend keeps the same state: a source plays for its clip's length
// in the loop's unscaled time, so game logic that waits on sounds runs the same everywhere.
class Audio {
public:
    // Opens the output; `nullBackend` skips the device. Returns true when a device opened.
    static bool Open(bool nullBackend = false);
    // Stops everything and drops the clips.
    static void Close();
    static bool isOpen();
    static bool isNull();

    // The clip for a resource path (".wav", then ".ogg"); null (logged once) when missing.
    static std::shared_ptr<AudioClip> LoadClip(std::string_view path);

    // The one music source.
    static MusicSource& music();

    // Overall volume of the effects (sources) and of the music, 0..1.
    static void SetEffectsVolume(float volume);
    static void SetMusicVolume(float volume);
};

}  // namespace engine
