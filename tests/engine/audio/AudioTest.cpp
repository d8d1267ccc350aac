/*
 * Runs clip playback on the null audio output, where no device is needed and sounds advance with
 * the world's steps. The fixture writes a small WAV file, points the resource roots at it and
 * opens audio; the tests then count frames until a source or the music stops. They also cover
 * pausing, looping, muting and sounds that cannot be loaded.
 */
#include "tests/support/TestWorld.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// A silent 16-bit mono WAV of `seconds` at 10 kHz.
void WriteWav(const std::filesystem::path& file, float seconds) {
    const std::uint32_t rate = 10000;
    // Truncating to whole samples before doubling keeps the byte count even: 0.5 s gives 5000
    // samples and 10000 bytes.
    const std::uint32_t bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::ofstream out(file, std::ios::binary);
    // Numbers go out in the machine's own byte order, which matches WAV on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 36 bytes of remaining headers plus the
    // samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::vector<char> silence(bytes, 0);
    out.write(silence.data(), bytes);
}

struct NullAudio : ::testing::Test {
    void SetUp() override {
        std::filesystem::create_directories(dir.path / "Sounds");
        WriteWav(dir.path / "Sounds" / "boom.wav", 0.5f);
        engine::Resources::SetRoots({dir.path});
        // Open returns false for the null output, so false is the expected result here.
        EXPECT_FALSE(engine::Audio::Open(true));
        EXPECT_TRUE(engine::Audio::isNull());
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so audio is closed and the roots are
        // restored while dir still exists.
        engine::Audio::Close();
        engine::Resources::UseDefaultRoots();
    }
    // Frames until the source stops, at 1/60 s.
    template <class Source>
    int FramesPlaying(Source& s, int limit = 600) {
        // A source that never stops returns the limit, so the caller's comparison fails instead of
        // hanging.
        int frames = 0;
        while (s.isPlaying() && frames < limit) {
            world.Step();
            ++frames;
        }
        return frames;
    }
    testing_support::TempDir dir;
    testing_support::TestWorld world;
};

TEST_F(NullAudio, SourcePlaysForTheClipLengthInLoopTime) {
    auto clip = engine::Audio::LoadClip("Sounds/boom");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    // A second load of the same path returns the same clip.
    EXPECT_EQ(engine::Audio::LoadClip("Sounds/boom"), clip);
    auto* source = world.Make("Sound")->AddBehaviour<engine::AudioSource>();
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 0.5 s at 60 frames per second.
    EXPECT_EQ(FramesPlaying(*source), 30);

    // The time scale does not stop sounds; a pause does, and the rest plays after it.
    engine::Time::SetTimeScale(0);
    source->Play();
    world.Step(15);
    source->Pause();
    // Far longer than the clip, so the 15 frames left after UnPause show that the position was
    // held.
    world.Step(100);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_EQ(FramesPlaying(*source), 15);

    source->SetLoop(true);
    source->SetMute(true);
    source->Play();
    // More than six clip lengths, so only looping can keep it playing.
    world.Step(200);
    EXPECT_TRUE(source->isPlaying()) << "a muted loop keeps playing";
    source->node()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(NullAudio, MusicFollowsItsClipToo) {
    engine::MusicSource& music = engine::Audio::music();
    music.SetClip(engine::Audio::LoadClip("Sounds/boom"));
    music.SetLoop(false);
    music.Play();
    EXPECT_EQ(FramesPlaying(music), 30);
    music.SetLoop(true);
    music.Play();
    // Over three clip lengths. The music has no node in the scene, yet it advances with the same
    // steps.
    world.Step(100);
    EXPECT_TRUE(music.isPlaying());
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(NullAudio, MissingOrBrokenSoundsAreLoggedOnceAndSilent) {
    std::ofstream(dir.path / "Sounds" / "bad.wav") << "not a sound";
    engine::LogCapture log;
    EXPECT_FALSE(engine::Audio::LoadClip("Sounds/none"));
    EXPECT_FALSE(engine::Audio::LoadClip("Sounds/none"));
    EXPECT_FALSE(engine::Audio::LoadClip("Sounds/bad"));
    // Two lines for three failed loads: one for the missing file, whose second attempt stays
    // quiet, and one for the unreadable file.
    EXPECT_EQ(log.Lines(), 2) << log.Text();
    auto* source = world.Make("Sound")->AddBehaviour<engine::AudioSource>();
    // No clip was set, so Play has nothing to start.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
