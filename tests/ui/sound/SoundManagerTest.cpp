/*
 * Drives the sound manager over generated silent clips and checks how it shares a fixed pool of
 * sources among effects and fades its music. An effect takes a source from the free list into the
 * collision list, and it returns when its clip ends or when newer effects push it out. Time is
 * stepped by hand through the test world, because the repeat guard runs on real time and the end
 * checks on game time. Files, resource roots and audio must be ready before the manager's Init,
 * and the shared engine state is put back after each test.
 */
#include "tests/support/AllocationCount.h"
#include "tests/support/TestWorld.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/Node.h"
#include "engine/io/Resources.h"
#include "engine/time/Time.h"
#include "ui/SoundManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using Effect = SoundManager::SOUND_EFFECT_TYPE;
using Bgm = SoundManager::SOUND_BGM_TYPE;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Half a second is 30 frames, so the 40 frames stepped in several tests outlast any effect.
// Changing it shifts those counts.
constexpr float kEffectSeconds = 0.5f;
constexpr float kMusicSeconds = 4.0f;

// Writes a silent 16-bit mono file with the smallest header. Half a second at 8000 Hz is 4000
// samples, so 8000 data bytes and a RIFF size of 8036.
void WriteWav(const std::filesystem::path& file, float seconds) {
    constexpr std::uint32_t kRate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per frame and bits per sample; with one 16-bit channel a frame
    // is 2 bytes.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// A sound manager over short silent clips, on the null audio backend.
struct SoundTest : ::testing::Test {
    // The order matters: Init loads the clips, so the files must be written, the roots pointed at
    // them and audio opened before it runs.
    void SetUp() override {
        std::filesystem::create_directories(dir.path / "Sounds");
        for (int k = 0; k < SoundManager::kEffectCount; ++k) {
            WriteWav(dir.path / "Sounds" / (std::string(SoundManager::Name(static_cast<Effect>(k))) + ".wav"),
                     kEffectSeconds);
        }
        WriteWav(dir.path / "Sounds" / "bgm.wav", kMusicSeconds);
        engine::Resources::SetRoots({dir.path});
        engine::Audio::Open(true);
        sound = SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        sound->Init();
        world.Step(1, 0.1f);  // past the guard window of the start (every last start is 0)
    }
    // These settings are static and would leak into later tests. Audio closes here, while the
    // world and its source nodes still exist, since members are destroyed after TearDown.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Audio::Close();
        engine::Resources::UseDefaultRoots();
    }

    // Lists the playing effects from oldest to newest, the order in which they are pushed out.
    std::vector<Effect> CollisionTypes() const {
        std::vector<Effect> types;
        for (const auto* data : sound->collisionSources()) {
            types.push_back(data->type);
        }
        return types;
    }

    TempDir dir;
    TestWorld world;
    SoundManager* sound = nullptr;
};

}  // namespace

TEST_F(SoundTest, InitBuildsThePoolAndLoadsEveryClip) {
    EXPECT_EQ(sound->freeSources().size(), 13u);
    EXPECT_TRUE(sound->collisionSources().empty());
    EXPECT_NE(sound->node()->Find("Source 01"), nullptr);
    EXPECT_NE(sound->node()->Find("Source 13"), nullptr);
    EXPECT_FALSE(sound->musicSource().mute());
    EXPECT_EQ(SoundManager::ParseEffect("brickImpact_useSkill"), Effect::brickImpact_useSkill);
    EXPECT_EQ(SoundManager::ParseEffect("nothing"), std::nullopt);
}

TEST_F(SoundTest, SameEffectStartsAtMostOncePer50ms) {
    struct Case {
        float gap;  // real seconds between the two calls
        int plays;
    };
    for (const Case& c : {Case{0.0f, 1}, Case{0.03f, 1}, Case{0.06f, 2}}) {
        world.Step(40);  // everything from the last case has ended
        const double first = engine::Time::realtimeSinceStartup();
        sound->PlayEffectSound(Effect::brickImpact);
        // With a gap of 0 no frame runs, so both calls fall in the same instant.
        if (c.gap > 0.0f) {
            world.Step(1, c.gap);
        }
        sound->PlayEffectSound(Effect::brickImpact);
        EXPECT_EQ(static_cast<int>(sound->collisionSources().size()), c.plays) << c.gap;
        // The first call stamps the time held in `first`, so a later stamp means the second call
        // played. A refused call must not move the stamp, or steady repeats would block the effect
        // for good.
        EXPECT_EQ(sound->LastPlayTime(Effect::brickImpact) > first, c.plays == 2) << c.gap;
    }
}

// With game time stopped, 0.06 real seconds still get past the 50 ms guard. The first play stays
// listed because its end check waits on game time, hence two entries.
TEST_F(SoundTest, GuardRunsOnRealTimeWhilePaused) {
    engine::Time::SetTimeScale(0.0f);
    sound->PlayEffectSound(Effect::button);
    world.Step(1, 0.06f);
    sound->PlayEffectSound(Effect::button);
    EXPECT_EQ(sound->collisionSources().size(), 2u);
}

// Four different effects are used, so the repeat guard holds none of them back and only the limit
// of three is at work. Three of the 13 sources stay in use and 10 are free.
TEST_F(SoundTest, FourEffectsInOneFrameKeepTheLastThree) {
    sound->PlayEffectSound(Effect::boom);
    engine::AudioSource* first = sound->collisionSources().front()->audioSource;
    sound->PlayEffectSound(Effect::brickImpact);
    sound->PlayEffectSound(Effect::buffTouch);
    sound->PlayEffectSound(Effect::brickDown);
    EXPECT_EQ(CollisionTypes(),
              (std::vector<Effect>{Effect::brickImpact, Effect::buffTouch, Effect::brickDown}));
    ASSERT_EQ(sound->freeSources().size(), 10u);
    // Released to the back of the free list, still sounding, and named as a free source again.
    EXPECT_EQ(sound->freeSources().back()->audioSource, first);
    EXPECT_FALSE(sound->freeSources().back()->inUse);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->node()->name(), "source");
    EXPECT_EQ(sound->collisionSources().back()->audioSource->node()->name(), "brickDown");
}

TEST_F(SoundTest, EndChecksRunOnGameTime) {
    sound->PlayEffectSound(Effect::starPoint);
    engine::Time::SetTimeScale(0.0f);
    // One real second passes, twice the clip's length, yet the source must not be released while
    // game time stands still.
    world.Step(60);
    EXPECT_EQ(sound->collisionSources().size(), 1u);
    engine::Time::SetTimeScale(1.0f);
    // 27 frames are 0.45 s, just short of the clip's end; five more make 32 frames, about 0.53 s,
    // and the source is back in the pool.
    world.Step(static_cast<int>(kEffectSeconds * 60) - 3);
    EXPECT_EQ(sound->collisionSources().size(), 1u);
    world.Step(5);
    EXPECT_TRUE(sound->collisionSources().empty());
    EXPECT_EQ(sound->freeSources().size(), 13u);
}

// If a muted call stamped the guard, the effect played right after unmuting would be swallowed. No
// frame runs between the two calls, so that would show here.
TEST_F(SoundTest, MutedEffectsDoNotTouchTheGuard) {
    const double before = sound->LastPlayTime(Effect::boom);
    sound->SetMuteSFX(true);
    sound->PlayEffectSound(Effect::boom);
    EXPECT_EQ(sound->LastPlayTime(Effect::boom), before);
    EXPECT_TRUE(sound->collisionSources().empty());
    sound->SetMuteSFX(false);
    sound->PlayEffectSound("boom");
    EXPECT_EQ(sound->collisionSources().size(), 1u);
}

// The fade takes 0.3 s down and 0.3 s up, with the track started at the turn. After 9 + 12 = 21
// frames, 0.35 s, the volume has just begun to rise; after 41 frames, about 0.68 s, it is full.
TEST_F(SoundTest, MusicCrossFadesOverPointThreeSeconds) {
    engine::MusicSource& music = sound->musicSource();
    world.Step();  // the tween's first step takes the frame's time: a plain frame
    sound->PlayBGM(Bgm::bgm);
    EXPECT_EQ(sound->currentBGM(), Bgm::bgm);
    world.Step(9);  // 0.15 s: half way down, the new track not started yet
    EXPECT_NEAR(music.volume(), 0.5f, 0.1f);
    EXPECT_FALSE(music.isPlaying());
    world.Step(12);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_LT(music.volume(), 0.6f);
    world.Step(20);
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);
    EXPECT_FALSE(sound->isChangingBGM());
}

// Asking for the current track again must not start a fade, which would bring the volume back up
// to 1. The last 30 frames give such a fade time to show itself.
TEST_F(SoundTest, PlayingTheSameTrackKeepsALoweredVolume) {
    engine::MusicSource& music = sound->musicSource();
    sound->PlayBGM(Bgm::bgm);
    world.Step(60);
    sound->ChangeBGMVolume(0.5f);
    world.Step(30);
    ASSERT_FLOAT_EQ(music.volume(), 0.5f);
    sound->PlayBGM(Bgm::bgm);
    EXPECT_FALSE(sound->isChangingBGM());
    world.Step(30);
    EXPECT_FLOAT_EQ(music.volume(), 0.5f);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SoundTest, PausedMusicResumesAtItsVolume) {
    engine::MusicSource& music = sound->musicSource();
    sound->PlayBGM(Bgm::bgm);
    world.Step(60);
    sound->ChangeBGMVolume(0.5f);
    world.Step(30);
    // NONE pauses the music without forgetting the track, so asking for that track again resumes
    // it at once, at the lowered volume and without a cross-fade.
    sound->PlayBGM(Bgm::NONE);
    EXPECT_TRUE(music.isPaused());
    EXPECT_EQ(sound->currentBGM(), Bgm::bgm);
    world.Step(30);
    sound->PlayBGM(Bgm::bgm);
    EXPECT_FALSE(music.isPaused());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(sound->isChangingBGM());
    EXPECT_FLOAT_EQ(music.volume(), 0.5f);
}

// The setting means sound on, the opposite of the two mute flags it drives.
TEST_F(SoundTest, SoundSettingMutesBoth) {
    sound->ApplySoundSetting(false);
    EXPECT_TRUE(sound->musicSource().mute());
    EXPECT_TRUE(sound->m_isMuteSFX);
    sound->ApplySoundSetting(true);
    EXPECT_FALSE(sound->musicSource().mute());
    EXPECT_FALSE(sound->m_isMuteSFX);
}

TEST_F(SoundTest, PlayingEffectsAllocatesNothingAfterWarmUp) {
    using Burst = std::vector<Effect>;
    // Returns how many plays left the newest source named after its effect, five for a full burst.
    // Plays are 0.06 s apart and clips last 0.5 s, so the first three still sound when the fourth
    // comes.
    auto playRound = [&](const Burst& burst) {
        int named = 0;
        for (Effect e : burst) {
            sound->PlayEffectSound(e);
            named += sound->collisionSources().back()->audioSource->node()->name() == SoundManager::Name(e);
            world.Step(1, 0.06f);  // past the repeat guard: every call plays, the fourth evicts the oldest
        }
        world.Step(40);  // every clip has played and its source is free again
        return named;
    };
    // The warm-up takes every source and grows the mixer's voices with short names only, so the
    // long names below count on the room the source nodes got at Init.
    const Burst warmUp = {Effect::boom, Effect::brickImpact, Effect::button, Effect::buffTouch,
                          Effect::brickDown};
    const Burst withLongNames = {Effect::brickImpact_useSkill, Effect::brickImpact,
                                 Effect::levelClearRewardGage, Effect::buffTouch,
                                 Effect::brickImpact_useSkill};
    // Three rounds of five make 15 plays, enough to go through all 13 sources.
    for (int k = 0; k < 3; ++k) {
        playRound(warmUp);
    }
    // The results are kept outside the counted block, so the checks, which may allocate
    // themselves, run after counting has ended.
    int named = 0;
    long allocations = 0;
    {
        testing_support::AllocationCount count;
        for (int k = 0; k < 4; ++k) {
            named += playRound(withLongNames);
        }
        allocations = count.count();
    }
    EXPECT_EQ(named, 20);
    EXPECT_TRUE(sound->collisionSources().empty());
    EXPECT_EQ(sound->freeSources().size(), 13u);
    EXPECT_EQ(allocations, 0);
}
