/*
 * Plays clips on SDL_mixer channels, or, without a device, only keeps time so that a sound still
 * lasts as long as its clip. Open chooses between the two, LoadClip finds and caches clips, and
 * Mixer::Play books a voice and returns its index and generation, which the other Mixer calls need
 * to reach it. A voice is freed when it is stopped, found finished by IsPlaying or pushed off its
 * channel, and its slot is then used again. All of this shares one State without locks, so the
 * calls belong on one thread.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicSource.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/platform/detail/SdlRuntime.h"
#include "engine/time/Time.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// Bounds sounds on a device only: with all channels busy Play fails, while the silent mode just
// adds voices.
constexpr int kChannels = 32;

struct Voice {
    bool active = false;
    // Raised on each Play and by Close, so a handle from an earlier use of the slot stops
    // matching.
    std::uint32_t generation = 0;
    std::shared_ptr<AudioClip> clip;
    int channel = -1;
    bool loop = false;
    bool paused = false;
    double endTime = 0.0;    // null backend
    double remaining = 0.0;  // null backend, while paused
};

struct State {
    bool open = false;
    bool device = false;
    float effects = 1.0f;
    float music = 1.0f;
    // Holds null for a name that could not be loaded, so a failure is remembered too.
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    std::unordered_set<std::string> reported;
    std::vector<Voice> voices;
    // The voice index on each channel, or -1. It mirrors Voice::channel, so the two have to be
    // changed together.
    std::vector<int> channelVoice = std::vector<int>(kChannels, -1);
    MusicSource musicSource;
};

// Built on first use, so it does not depend on the order in which static objects are set up.
State& S() {
    static State state;
    return state;
}

std::uint32_t ReadLe32(const unsigned char* p) {
    // Low byte first: 80 BB 00 00 gives 0xBB80 = 48000. The top byte is cast because a shift by 24
    // could reach the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Length of an Ogg Vorbis file: the last page's granule position over the sample rate.
float OggLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const unsigned char kVorbis[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    std::uint32_t rate = 0;
    for (std::size_t i = 0; i + 16 < bytes.size() && i < 4096; ++i) {
        if (std::memcmp(&bytes[i], kVorbis, sizeof kVorbis) == 0) {
            // The rate follows the 7-byte mark, 4 bytes of version and 1 of channel count: 7 + 4 +
            // 1 = 12.
            rate = ReadLe32(&bytes[i + 12]);
            break;
        }
    }
    if (rate == 0 || bytes.size() < 14) {
        return 0.0f;
    }
    // Searches backwards for the last page. The start leaves 14 bytes, 6 before the granule
    // position and 8 for it, so the reads below stay inside the file.
    for (std::size_t i = bytes.size() - 14; i > 0; --i) {
        if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S') {
            std::uint64_t granule = 0;
            for (int k = 7; k >= 0; --k) {
                granule = (granule << 8) | bytes[i + 6 + k];
            }
            // The position counts samples per channel: 96000 at a rate of 48000 is 2 seconds.
            return static_cast<float>(static_cast<double>(granule) / rate);
        }
    }
    return 0.0f;
}

float WavLength(const std::filesystem::path& file) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &length)) {
        return 0.0f;
    }
    // Only the byte count is needed, so the samples are freed at once.
    SDL_FreeWAV(buffer);
    // 16-bit stereo has 16 / 8 * 2 = 4 bytes a frame, so 176400 bytes at 44100 Hz last 1 second.
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    return frameBytes > 0 && wav.freq > 0 ? static_cast<float>(length) / (frameBytes * wav.freq) : 0.0f;
}

Mix_Chunk* ChunkOf(AudioClip& clip) {
    detail::ClipData& d = clip.data();
    // Decoded on the first play and kept with the clip; the failed flag stops a bad file from
    // being decoded and logged again on each play.
    if (!d.chunk && !d.chunkFailed) {
        d.chunk = Mix_LoadWAV(clip.file().string().c_str());
        if (!d.chunk) {
            d.chunkFailed = true;
            Log::Warning("sound \"" + clip.path() + "\" cannot be decoded: " + Mix_GetError());
        }
    }
    return static_cast<Mix_Chunk*>(d.chunk);
}

bool Valid(int voice, std::uint32_t generation) {
    auto& v = S().voices;
    return voice >= 0 && voice < static_cast<int>(v.size()) && v[voice].active &&
           v[voice].generation == generation;
}

// Only clears the bookkeeping: a sound still running has to be halted first, since the channel
// number is lost here. The generation is left alone.
void Release(Voice& v) {
    v.active = false;
    v.clip.reset();
    if (v.channel >= 0 && v.channel < kChannels) {
        S().channelVoice[v.channel] = -1;
    }
    v.channel = -1;
}

}  // namespace

bool Audio::Open(bool nullBackend) {
    detail::QuitSdlAtExit();
    // Opening again starts from nothing: running voices and cached clips of the last session are
    // dropped.
    Close();
    State& s = S();
    s.open = true;
    s.device = false;
    if (nullBackend) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no sound device (") + SDL_GetError() + "), playing silently");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info(std::string("no sound device (") + Mix_GetError() + "), playing silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // Set only once everything has succeeded, because Close uses it to decide whether SDL has to
    // be shut down.
    s.device = true;
    return true;
}

void Audio::Close() {
    State& s = S();
    s.musicSource.Stop();
    for (Voice& v : s.voices) {
        if (v.active && v.channel >= 0 && s.device) {
            Mix_HaltChannel(v.channel);
        }
        Release(v);
        // The slots stay in the list with their generations, so handles from before Close remain
        // stale after the next Open. With a cleared list, numbering would restart and an old
        // handle could match a new sound.
        ++v.generation;
    }
    for (auto& [path, clip] : s.clips) {
        if (clip) {
            // Callers may still hold the clip, so its decoded data is released here, before the
            // mixer closes.
            clip->data().Release();
        }
    }
    s.clips.clear();
    s.reported.clear();
    if (s.device) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.device = false;
    s.open = false;
}

bool Audio::isOpen() {
    return S().open;
}
bool Audio::isNull() {
    return !S().device;
}

std::shared_ptr<AudioClip> Audio::LoadClip(std::string_view path) {
    detail::QuitSdlAtExit();
    State& s = S();
    std::string key(path);
    auto it = s.clips.find(key);
    // A remembered failure returns null here without looking at the disk again until Close.
    if (it != s.clips.end()) {
        return it->second;
    }
    std::shared_ptr<AudioClip> clip;
    if (auto file = Resources::Resolve(path, {".wav", ".ogg", ""})) {
        const std::string ext = file->extension().string();
        const float length = ext == ".ogg" ? OggLength(*file) : WavLength(*file);
        if (length <= 0.0f) {
            Log::Warning("sound \"" + key + "\" cannot be read");
        } else {
            clip = std::make_shared<AudioClip>(key, *file, length);
        }
    } else if (s.reported.insert(key).second) {
        Log::Warning("sound \"" + key + "\" not found");
    }
    s.clips.emplace(std::move(key), clip);
    return clip;
}

MusicSource& Audio::music() {
    return S().musicSource;
}

void Audio::SetEffectsVolume(float volume) {
    State& s = S();
    // Voices already playing keep their volume; the new value counts from the next Play or
    // SetVolume.
    s.effects = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::SetMusicVolume(float volume) {
    S().music = std::clamp(volume, 0.0f, 1.0f);
    S().musicSource.Refresh();
}

namespace detail {

float Mixer::effectsVolume() {
    return S().effects;
}
float Mixer::musicVolume() {
    return S().music;
}
bool Mixer::deviceOpen() {
    return S().device;
}

int Mixer::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, std::uint32_t& generation) {
    State& s = S();
    if (!clip) {
        return -1;
    }
    int index = -1;
    for (int i = 0; i < static_cast<int>(s.voices.size()); ++i) {
        Voice& old = s.voices[i];
        // A finished voice nobody asked about yet is free too (IsPlaying releases it).
        if (!old.active || (!old.paused && !IsPlaying(i, old.generation))) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        index = static_cast<int>(s.voices.size());
        s.voices.emplace_back();
    }
    // Taken after the possible emplace_back, which can move the voices and invalidate earlier
    // references.
    Voice& v = s.voices[index];
    v.active = true;
    ++v.generation;
    v.clip = clip;
    v.loop = loop;
    v.paused = false;
    v.channel = -1;
    // Unscaled time, so slowing or pausing the game clock does not stretch the sound.
    v.endTime = Time::unscaledTime() + clip->length();
    if (s.device) {
        Mix_Chunk* chunk = ChunkOf(*clip);
        const int ch = chunk ? Mix_PlayChannel(-1, chunk, loop ? -1 : 0) : -1;
        if (ch < 0 || ch >= kChannels) {
            Release(v);
            return -1;
        }
        // The search above stops at the first free slot, so a finished voice further on may still
        // be booked on this channel. Its channel is cleared first so that Release leaves the
        // channel table alone.
        if (s.channelVoice[ch] >= 0) {
            Voice& old = s.voices[s.channelVoice[ch]];
            old.channel = -1;
            Release(old);
        }
        s.channelVoice[ch] = index;
        v.channel = ch;
        // For example 0.5 * 0.5 = 0.25, and 0.25 of 128 gives 32.
        Mix_Volume(ch, static_cast<int>(std::clamp(volume * s.effects, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    generation = v.generation;
    return index;
}

void Mixer::Stop(int voice, std::uint32_t generation) {
    if (!Valid(voice, generation)) {
        return;
    }
    Voice& v = S().voices[voice];
    if (v.channel >= 0 && S().device) {
        Mix_HaltChannel(v.channel);
    }
    Release(v);
}

void Mixer::SetPaused(int voice, std::uint32_t generation, bool paused) {
    if (!Valid(voice, generation)) {
        return;
    }
    Voice& v = S().voices[voice];
    // A second pause or resume must not touch the times: resuming twice would set the end later
    // again.
    if (v.paused == paused) {
        return;
    }
    v.paused = paused;
    const double now = Time::unscaledTime();
    if (paused) {
        // With an end at 10, a pause at 7 leaves 3; resumed at 20, the sound ends at 23.
        v.remaining = v.endTime - now;
    } else {
        v.endTime = now + v.remaining;
    }
    if (v.channel >= 0 && S().device) {
        paused ? Mix_Pause(v.channel) : Mix_Resume(v.channel);
    }
}

void Mixer::SetVolume(int voice, std::uint32_t generation, float volume) {
    if (!Valid(voice, generation)) {
        return;
    }
    Voice& v = S().voices[voice];
    // The volume is not stored in the voice, so without a device this has no effect.
    if (v.channel >= 0 && S().device) {
        Mix_Volume(v.channel,
                   static_cast<int>(std::clamp(volume * S().effects, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
}

bool Mixer::IsPlaying(int voice, std::uint32_t generation) {
    if (!Valid(voice, generation)) {
        return false;
    }
    Voice& v = S().voices[voice];
    // A paused voice reports false but is not released, so its handle can still resume it.
    if (v.paused) {
        return false;
    }
    bool playing;
    if (S().device) {
        playing = v.channel >= 0 && S().channelVoice[v.channel] == voice && Mix_Playing(v.channel) != 0;
    } else {
        playing = v.loop || Time::unscaledTime() < v.endTime;
    }
    // Asking also frees a finished voice, after which its handle is no longer valid.
    if (!playing) {
        Release(v);
    }
    return playing;
}

}  // namespace detail
}  // namespace engine
