// Checks the clips the sound tool writes into the build's assets, read the way the game reads them.

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/io/Resources.h"
#include "ui/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Effect = SoundManager::SOUND_EFFECT_TYPE;
using Bgm = SoundManager::SOUND_BGM_TYPE;

// The extensions the engine tries for a sound, in its order.
const std::vector<std::string> kSoundExtensions = {".wav", ".ogg", ""};

// 16-bit PCM, interleaved; what the sound tool writes.
struct Wav {
    // Both stay 0 until a format chunk is read. ReadWav hands out a Wav only with one or two
    // channels and a positive rate, which Seconds() needs for its divisions.
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples;

    // `samples` counts every channel, so both divisions are needed: 88200 stereo samples at 44100
    // Hz last 88200 / 2 / 44100 = 1 s.
    double Seconds() const { return static_cast<double>(samples.size()) / channels / rate; }
    int Peak() const {
        int peak = 0;
        for (std::int16_t s : samples) {
            // Widening to int comes before abs because the magnitude of -32768 does not fit in 16
            // bits. With no samples the peak stays 0.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }
};

// Reads four bytes, lowest first, whatever the machine's own byte order. The casts to unsigned
// char keep bytes of 0x80 and above from being sign-extended into the higher bits. The caller
// makes sure that `at + 3` lies inside the string.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Walks the RIFF chunks (other chunks skipped, odd sizes padded); `problem` says why a file fails.
std::optional<Wav> ReadWav(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as an empty string and ends here too. The size test must
    // come first, since comparing at offset 8 throws on a string shorter than that.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        problem = "no RIFF/WAVE header";
        return std::nullopt;
    }
    Wav wav;
    int bits = 0;
    bool haveFormat = false;
    // The condition guarantees a full eight-byte chunk header, so the id and size can be read
    // without further checks.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) {
            problem = "chunk \"" + id + "\" runs past the end of the file";
            return std::nullopt;
        }
        // The last field read is the bit depth at offsets 14 and 15, hence the minimum of 16
        // bytes. A shorter format chunk is skipped, and the data chunk is then refused for want of
        // a format.
        if (id == "fmt " && size >= 16) {
            if (U16(b, body) != 1) {
                problem = "not PCM";
                return std::nullopt;
            }
            wav.channels = U16(b, body + 2);
            wav.rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || bits != 16 || wav.channels < 1 || wav.channels > 2 || wav.rate <= 0) {
                problem = "wants a 16-bit mono or stereo format before the data";
                return std::nullopt;
            }
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i) {
                wav.samples[i] = static_cast<std::int16_t>(U16(b, body + 2 * i));
            }
            // Stereo data needs an even sample count, so 5 samples are refused. The loop check of
            // the music test counts back from the end and relies on whole frames.
            if (wav.samples.size() % static_cast<std::size_t>(wav.channels) != 0) {
                problem = "a partial sample frame";
                return std::nullopt;
            }
            return wav;
        }
        // Chunks start on even offsets. A body of 5 bytes at offset 20 is followed by one pad
        // byte, and the next header is at 20 + 5 + 1 = 26.
        at = body + size + (size & 1);
    }
    problem = "no data chunk";
    return std::nullopt;
}

// Half scale, 16384, gives about -6 dB. A peak of 0 gives minus infinity, which fails the loudness
// check as silence should.
double Dbfs(int peak) {
    return 20.0 * std::log10(static_cast<double>(peak) / 32768.0);
}

// A sound the game loads, found and parsed as the engine finds it.
struct Clip {
    // The asset path without extension, which the engine's own loader takes as well; `file` is
    // where it was found on disk.
    std::string path;
    std::filesystem::path file;
    Wav wav;
};

// Reports a missing or broken clip as a non-fatal failure and returns nothing, so the loop over
// the effects can go on and list every bad clip in one run.
std::optional<Clip> LoadClip(const std::string& name) {
    Clip clip{engine::Format("Sounds/{0}", name), {}, {}};
    const auto file = engine::Resources::Resolve(clip.path, kSoundExtensions);
    if (!file) {
        ADD_FAILURE() << clip.path
                      << " not found under the asset roots (the plinkora_sounds target writes it)";
        return std::nullopt;
    }
    clip.file = *file;
    std::string problem;
    auto wav = ReadWav(*file, problem);
    if (!wav) {
        ADD_FAILURE() << file->string() << ": " << problem;
        return std::nullopt;
    }
    clip.wav = std::move(*wav);
    return clip;
}

// The default roots are set again for each test because they are shared state. Audio is opened on
// the null backend, so no sound device is needed.
class SoundClips : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::UseDefaultRoots();
        engine::Audio::Open(true);
    }
    void TearDown() override { engine::Audio::Close(); }
};

// Full scale is 32767: a sample there was clipped. Quieter than this and a clip is as good as silent.
constexpr int kFullScale = 32767;
// Corresponds to a peak of about 1036 out of 32768.
constexpr double kSilentDbfs = -30.0;

TEST_F(SoundClips, EveryEffectIsAShortClipUnderFullScale) {
    for (int k = 0; k < SoundManager::kEffectCount; ++k) {
        const std::string name = SoundManager::Name(static_cast<Effect>(k));
        const auto clip = LoadClip(name);
        if (!clip) {
            continue;
        }
        const double seconds = clip->wav.Seconds();
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 3.0) << name;
        // The end check that frees a source waits the engine's measure of the clip.
        const auto loaded = engine::Audio::LoadClip(clip->path);
        ASSERT_NE(loaded, nullptr) << name;
        // The engine's length must agree with the parsed one to within a millisecond, or sources
        // would be freed too early or too late.
        EXPECT_NEAR(loaded->length(), seconds, 0.001) << name;
        EXPECT_LT(clip->wav.Peak(), kFullScale) << name;
        EXPECT_GT(Dbfs(clip->wav.Peak()), kSilentDbfs) << name;
    }
}

TEST_F(SoundClips, MusicIsASeamlessLoopOfHalfAMinuteOrMore) {
    const auto clip = LoadClip(SoundManager::Name(Bgm::bgm));
    ASSERT_TRUE(clip.has_value());
    const Wav& wav = clip->wav;
    EXPECT_GE(wav.Seconds(), 30.0);
    EXPECT_LT(wav.Peak(), kFullScale);
    EXPECT_GT(Dbfs(wav.Peak()), kSilentDbfs);
    // The source loops: the last frame must lead back into the first without a click.
    for (int c = 0; c < wav.channels; ++c) {
        const int first = wav.samples[static_cast<std::size_t>(c)];
        // The last frame starts `channels` samples before the end. With 10 stereo samples, channel
        // 0 is at 10 - 2 = 8 and channel 1 at 10 - 1 = 9.
        const int last = wav.samples[wav.samples.size() - static_cast<std::size_t>(wav.channels - c)];
        // The allowed jump is 32767 / 100 = 327, about one percent of full scale.
        EXPECT_LT(std::abs(last - first), kFullScale / 100) << "channel " << c;
    }
}

}  // namespace
