#pragma once

#include "engine/audio/SoundCues.h"
#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class MusicSource;
}  // namespace engine

// The one persistent audio player: a looping music track with 0.3 s cross-fades, and short effects
// from a pool of 13 sources with a 50 ms repeat guard per effect. End checks and music fades run on
// game time, so they hold while the game is paused; the repeat guard reads real time. Playing an
// effect takes nothing from the heap after Init: end checks are end times polled in Update.
class SoundManager : public engine::Behaviour {
public:
    enum class SOUND_BGM_TYPE : int {
        NONE = -1,
        bgm = 0,
    };

    // Each value's clip is "Sounds/{name}".
    enum class SOUND_EFFECT_TYPE : int {
        addBall50 = 0,
        addBallTouch = 1,
        ballCollect = 2,
        boom = 3,
        boxPopup = 4,
        brickArray = 5,
        brickBlast = 6,
        brickDown = 7,
        brickExplosion = 8,
        brickImpact = 9,
        brickImpact_useSkill = 10,
        buffTouch = 11,
        button = 12,
        chestOpen = 13,
        complete = 14,
        death = 15,
        dynamite = 16,
        energyGathering = 17,
        exclamation = 18,
        failed = 19,
        gemFull = 20,
        gemstoneLanding = 21,
        guardianBrick = 22,
        ItemLanding = 23,
        laserScatter = 24,
        levelClearRewardGage = 25,
        lightning = 26,
        lumoraLogo = 27,
        popup_open = 28,
        removeHp = 29,
        rewardPopup = 30,
        skillBall = 31,
        starLanding = 32,
        starPoint = 33,
        startPopup = 34,
        titleNeonLight = 35,
        warning = 36,
        MAX = 37,  // count, not an effect
    };
    static constexpr int kEffectCount = static_cast<int>(SOUND_EFFECT_TYPE::MAX);

    static constexpr int sourceCount = 10;
    static constexpr int collisionSoundCount = 3;
    static constexpr int kPooledSources = sourceCount + collisionSoundCount;
    static constexpr double kRepeatGuardSeconds = 0.05;
    static constexpr float kBGMFadeSeconds = 0.3f;

    struct AudioClipData {
        std::shared_ptr<engine::AudioClip> m_audioClip;
        float m_volume = 1.0f;
    };

    // One pooled effect source: in use (in the collision list) from its start until its end check.
    struct AudioSourceData {
        engine::AudioSource* audioSource = nullptr;
        SOUND_EFFECT_TYPE type = SOUND_EFFECT_TYPE::MAX;
        double endTime = 0.0;         // game seconds at which the clip has played
        std::int64_t startFrame = 0;  // the end is checked from the next frame on, as a routine would
        bool inUse = false;
    };

    // The manager; the first use makes a node "SoundManager" in the current tree that survives
    // scene loads. Null only when there is no scene tree.
    static SoundManager* Instance();
    static bool HasInstance();
    // The game's sound cues: each cue is an effect by name, played by the running manager with
    // its repeat guard and voice pool; silent while none runs (asked, never made). The scene
    // builders hand this to the parts that make sounds.
    static engine::SoundCues& Cues();

    // Start-up, once: music clips, the sources, music unmuted, effect clips.
    void Init();
    bool IsInitialised() const { return m_initialised; }

    void PlayEffectSound(SOUND_EFFECT_TYPE type);
    // By the effect's name ("brickImpact"); an unknown name is logged once and ignored.
    void PlayEffectSound(std::string_view name);

    void PlayBGM(SOUND_BGM_TYPE type);
    // Moves the music volume to `target` over 0.3 s of game time. Not stopped by a music change.
    void ChangeBGMVolume(float target);

    void SetMuteBGM(bool isMute);
    void SetMuteSFX(bool isMute);
    // Both mutes from the player's sound setting (true: sound on).
    void ApplySoundSetting(bool enableSound);

    bool m_isMuteSFX = false;

    static const char* Name(SOUND_EFFECT_TYPE type);
    static const char* Name(SOUND_BGM_TYPE type);
    static std::optional<SOUND_EFFECT_TYPE> ParseEffect(std::string_view name);
    // Every effect goes through the collision pool.
    static bool IsCollisionSound(SOUND_EFFECT_TYPE) { return true; }

    // State, for the sound setting's views and tests.
    SOUND_BGM_TYPE currentBGM() const { return m_currentBGM; }
    engine::MusicSource& musicSource() const { return *m_sourceBGM; }
    const std::vector<AudioSourceData*>& freeSources() const { return m_listSourceDatas; }
    const std::vector<AudioSourceData*>& collisionSources() const { return m_listPlayingCollisionSourceData; }
    bool isChangingBGM() const { return m_changeBGM.IsRunning(); }
    double LastPlayTime(SOUND_EFFECT_TYPE type) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadBGM();
    void CreateSources();
    void LoadEffects();
    void ReleaseSource(AudioSourceData& data);
    engine::Routine ChangeBGM(std::shared_ptr<engine::AudioClip> clip);
    engine::Routine FadeBGM(float from, float to);

    engine::MusicSource* m_sourceBGM = nullptr;
    std::array<AudioClipData, 1> m_dicBGMDatas;  // by SOUND_BGM_TYPE, NONE excluded
    std::array<AudioClipData, kEffectCount> m_dicSoundDatas;
    std::array<AudioSourceData, kPooledSources> m_sources;
    std::vector<AudioSourceData*> m_listSourceDatas;
    std::vector<AudioSourceData*> m_listPlayingSourceData;  // kept empty: every effect is a collision sound
    std::vector<AudioSourceData*> m_listPlayingCollisionSourceData;
    std::array<double, kEffectCount> m_dicLastPlayTime{};  // real seconds of each effect's last start
    engine::RoutineHandle m_changeBGM;
    SOUND_BGM_TYPE m_currentBGM = SOUND_BGM_TYPE::NONE;
    bool m_initialised = false;
};
