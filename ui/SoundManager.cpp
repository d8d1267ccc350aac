/*
 * Plays the game's sound effects from a fixed pool of sources and its music from the engine's
 * single music source. Init must run first: it loads the clips and creates the pool, and playing
 * does nothing before that. An effect takes a source from the free list to the playing list;
 * Update or the limit on simultaneous effects sends it back through ReleaseSource. Music changes
 * run as a routine that fades out, swaps the clip and fades in. Instance finds or creates the
 * manager, which outlives scene changes.
 */
#include "ui/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicSource.h"
#include "engine/audio/SoundCues.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "util/Tween.h"

#include <algorithm>
#include <array>
#include <string>

using engine::Node;
using engine::Ref;
using engine::Routine;
using engine::SceneTree;

namespace {

// The manager last found or created; used only after its tree and node have been checked.
Ref<SoundManager> g_instance;

// The position is the SOUND_EFFECT_TYPE value, so the order must match the enum. The text is also
// the clip's file name: entry 12, "button", loads "Sounds/button". A missing entry would be a null
// pointer, which the loops over this table would read.
constexpr std::array<const char*, SoundManager::kEffectCount> kEffectNames = {
    "addBall50",
    "addBallTouch",
    "ballCollect",
    "boom",
    "boxPopup",
    "brickArray",
    "brickBlast",
    "brickDown",
    "brickExplosion",
    "brickImpact",
    "brickImpact_useSkill",
    "buffTouch",
    "button",
    "chestOpen",
    "complete",
    "death",
    "dynamite",
    "energyGathering",
    "exclamation",
    "failed",
    "gemFull",
    "gemstoneLanding",
    "guardianBrick",
    "ItemLanding",
    "laserScatter",
    "levelClearRewardGage",
    "lightning",
    "lumoraLogo",
    "popup_open",
    "removeHp",
    "rewardPopup",
    "skillBall",
    "starLanding",
    "starPoint",
    "startPopup",
    "titleNeonLight",
    "warning",
};

constexpr const char* kClipFormat = "Sounds/{0}";
constexpr const char* kFreeSourceName = "source";

// Room every source node's name gets at creation, so renaming it after an effect never allocates.
constexpr std::size_t LongestSourceName() {
    // The result is 20, the length of "brickImpact_useSkill".
    std::size_t longest = std::char_traits<char>::length(kFreeSourceName);
    for (const char* name : kEffectNames) {
        longest = std::max(longest, std::char_traits<char>::length(name));
    }
    return longest;
}

std::shared_ptr<engine::AudioClip> LoadClip(const char* name) {
    return engine::Audio::LoadClip(engine::Format(kClipFormat, name));
}

}  // namespace

// A value outside the table gives an empty string, not null.
const char* SoundManager::Name(SOUND_EFFECT_TYPE type) {
    const int k = static_cast<int>(type);
    return k >= 0 && k < kEffectCount ? kEffectNames[static_cast<std::size_t>(k)] : "";
}

const char* SoundManager::Name(SOUND_BGM_TYPE type) {
    return type == SOUND_BGM_TYPE::bgm ? "bgm" : "NONE";
}

// A linear search for the exact name; case matters, as in "ItemLanding".
std::optional<SoundManager::SOUND_EFFECT_TYPE> SoundManager::ParseEffect(std::string_view name) {
    for (int k = 0; k < kEffectCount; ++k) {
        if (name == kEffectNames[static_cast<std::size_t>(k)]) {
            return static_cast<SOUND_EFFECT_TYPE>(k);
        }
    }
    return std::nullopt;
}

SoundManager* SoundManager::Instance() {
    SceneTree* tree = SceneTree::Current();
    // The remembered manager counts only if it belongs to the current tree and is not being
    // destroyed; otherwise the roots are searched and the reference is replaced.
    if (SoundManager* m = g_instance.Get(); m && m->tree() == tree && !m->node()->IsDestroying()) {
        return m;
    }
    if (!tree) {
        engine::Log::Error("SoundManager: no scene tree");
        return nullptr;
    }
    for (int k = 0; k < tree->rootCount(); ++k) {
        Node* root = tree->GetRoot(k);
        if (root->IsDestroying()) {
            continue;
        }
        if (SoundManager* m = root->GetBehaviourInChildren<SoundManager>(true)) {
            g_instance = m;
            return m;
        }
    }
    // A manager created here still needs Init before it makes a sound.
    Node* node = tree->CreateNode("SoundManager");
    SoundManager* m = node->AddBehaviour<SoundManager>();
    g_instance = m;
    return m;
}

namespace {

class SoundManagerCues final : public engine::SoundCues {
public:
    void Play(std::string_view cue) override {
        // Checked first because Instance() would create a manager; a cue without one stays silent.
        if (SoundManager::HasInstance()) {
            SoundManager::Instance()->PlayEffectSound(cue);
        }
    }
};

}  // namespace

engine::SoundCues& SoundManager::Cues() {
    static SoundManagerCues cues;
    return cues;
}

// The same test as the first step of Instance(), but it neither searches nor creates.
bool SoundManager::HasInstance() {
    SoundManager* m = g_instance.Get();
    return m && m->tree() == SceneTree::Current() && !m->node()->IsDestroying();
}

void SoundManager::Awake() {
    // The first manager keeps the reference; a later one does not replace it.
    if (!g_instance) {
        g_instance = this;
    }
    tree()->DontDestroyOnLoad(node());
    // The engine mixes every source at full level wherever it sits, so no listener node is needed.
    m_sourceBGM = &engine::Audio::music();
}

void SoundManager::OnDestroy() {
    if (g_instance.Get() == this) {
        g_instance.Reset();
    }
    // The music source belongs to the engine and would play on without its manager. It is left
    // alone if Init never ran.
    if (m_sourceBGM && m_initialised) {
        m_sourceBGM->Stop();
    }
}

void SoundManager::Init() {
    if (m_initialised) {
        return;
    }
    LoadBGM();
    CreateSources();
    SetMuteBGM(false);
    LoadEffects();
    // Set last, so the play methods stay closed until the clips and sources are in place.
    m_initialised = true;
}

void SoundManager::LoadBGM() {
    m_dicBGMDatas[0] = AudioClipData{LoadClip(Name(SOUND_BGM_TYPE::bgm)), 1.0f};
    m_sourceBGM->SetLoop(true);
}

void SoundManager::CreateSources() {
    m_listSourceDatas.clear();
    m_listSourceDatas.reserve(kPooledSources);
    // Both lists hold pointers into m_sources, and a source in use is in the playing list, a free
    // one in the other. Reserving the full pool size keeps later moves between them from
    // allocating.
    m_listPlayingSourceData.clear();
    m_listPlayingCollisionSourceData.clear();
    m_listPlayingCollisionSourceData.reserve(kPooledSources);
    for (int k = 0; k < kPooledSources; ++k) {
        std::string name;
        name.reserve(LongestSourceName());
        name = engine::Format("Source {0:D2}", k + 1);
        Node* child = node()->CreateChild(std::move(name));
        AudioSourceData& data = m_sources[static_cast<std::size_t>(k)];
        data = AudioSourceData{};
        data.audioSource = child->AddBehaviour<engine::AudioSource>();
        m_listSourceDatas.push_back(&data);
    }
}

void SoundManager::LoadEffects() {
    for (int k = 0; k < kEffectCount; ++k) {
        m_dicSoundDatas[static_cast<std::size_t>(k)] =
            AudioClipData{LoadClip(kEffectNames[static_cast<std::size_t>(k)]), 1.0f};
        // Zero means not played yet.
        m_dicLastPlayTime[static_cast<std::size_t>(k)] = 0.0;
    }
}

double SoundManager::LastPlayTime(SOUND_EFFECT_TYPE type) const {
    const int k = static_cast<int>(type);
    return k >= 0 && k < kEffectCount ? m_dicLastPlayTime[static_cast<std::size_t>(k)] : 0.0;
}

void SoundManager::PlayEffectSound(std::string_view name) {
    if (auto type = ParseEffect(name)) {
        PlayEffectSound(*type);
        return;
    }
    static std::string reported;  // one line per unknown name in a row is plenty
    if (reported != name) {
        reported = std::string(name);
        engine::Log::Warning(engine::Format("SoundManager: no effect named \"{0}\"", name));
    }
}

// Goes through the checks, makes room in the playing list, takes a free source and starts the clip
// on it.
void SoundManager::PlayEffectSound(SOUND_EFFECT_TYPE type) {
    const int index = static_cast<int>(type);
    if (m_isMuteSFX || !m_initialised || index < 0 || index >= kEffectCount) {
        return;
    }
    // The same effect starts at most once per 50 ms of real time, so a burst of hits does not stack.
    const double now = engine::Time::realtimeSinceStartup();
    double& last = m_dicLastPlayTime[static_cast<std::size_t>(index)];
    // Counted for each effect separately: after a start at 10.00 s, the same effect is dropped at
    // 10.04 s and plays at 10.06 s, while another effect may start in between.
    if (now <= last + kRepeatGuardSeconds) {
        return;
    }
    last = now;

    // Makes room for the new sound: with a limit of 3 and three playing, the oldest is released,
    // and the new one is the third again. The limit must be at least 1, or front() would be called
    // on an empty list.
    while (static_cast<int>(m_listPlayingCollisionSourceData.size()) > collisionSoundCount - 1) {
        ReleaseSource(*m_listPlayingCollisionSourceData.front());
    }
    if (m_listSourceDatas.empty()) {
        return;  // cannot happen while the pool holds more sources than the collision list
    }
    // Taken from the front while released sources join at the back, so the one free the longest is
    // reused first.
    AudioSourceData* data = m_listSourceDatas.front();
    m_listSourceDatas.erase(m_listSourceDatas.begin());
    m_listPlayingCollisionSourceData.push_back(data);

    const AudioClipData& clip = m_dicSoundDatas[static_cast<std::size_t>(index)];
    // A missing clip counts as zero seconds, and its source is freed by an Update in a later
    // frame.
    const float length = clip.m_audioClip ? clip.m_audioClip->length() : 0.0f;
    data->inUse = true;
    data->type = type;
    data->endTime = engine::Time::time() + length;
    data->startFrame = engine::Time::frameCount();
    engine::AudioSource* source = data->audioSource;
    source->SetClip(clip.m_audioClip);
    source->SetVolume(clip.m_volume);
    source->Play();
    source->node()->SetName(kEffectNames[static_cast<std::size_t>(index)]);
}

void SoundManager::Update() {
    // End checks on game time: a paused game keeps its sources until the 3-source rule frees them.
    const double now = engine::Time::time();
    const std::int64_t frame = engine::Time::frameCount();
    for (std::size_t k = 0; k < m_listPlayingCollisionSourceData.size();) {
        AudioSourceData& data = *m_listPlayingCollisionSourceData[k];
        // A source is never freed in the frame it started. A 0.5 s clip started at game time 20 is
        // freed by the first Update at 20.5 or later.
        if (frame > data.startFrame && now >= data.endTime) {
            ReleaseSource(data);  // removes it from the list: the next one moved to k
        } else {
            ++k;
        }
    }
}

void SoundManager::ReleaseSource(AudioSourceData& data) {
    // A second release would put the source in the free list twice, and two effects would then
    // share it.
    if (!data.inUse) {
        return;
    }
    data.inUse = false;
    std::erase(m_listPlayingCollisionSourceData, &data);
    // The sound itself goes on: the source is taken again only after every other free one.
    data.audioSource->node()->SetName(kFreeSourceName);
    m_listSourceDatas.push_back(&data);
}

void SoundManager::PlayBGM(SOUND_BGM_TYPE type) {
    if (!m_initialised) {
        return;
    }
    // The track is already the current one: a running change will start it by itself, so only a
    // paused or stopped track needs a push.
    if (type == m_currentBGM) {
        if (!m_changeBGM.IsRunning() && !m_sourceBGM->isPlaying()) {
            // On the desktop a paused track goes on where it stopped.
            if (m_sourceBGM->isPaused()) {
                m_sourceBGM->UnPause();
            } else {
                m_sourceBGM->Play();
            }
        }
        return;
    }
    // Ends a change still in progress, so that it cannot start the music after a pause or compete
    // with the new fade.
    StopRoutine(m_changeBGM);
    // m_currentBGM keeps its value, so asking for the same track later takes the branch above and
    // resumes it where it was paused.
    if (type == SOUND_BGM_TYPE::NONE) {
        m_sourceBGM->Pause();
        return;
    }
    m_currentBGM = type;
    m_changeBGM = StartRoutine(ChangeBGM(m_dicBGMDatas[0].m_audioClip));
}

Routine SoundManager::FadeBGM(float from, float to) {
    engine::MusicSource* music = m_sourceBGM;
    // Named, not temporaries of the co_await expression: GCC 12 destroys those twice.
    Util::Tween::FloatCallback setVolume = [music](float v) { music->SetVolume(v); };
    Routine tween = Util::Tween::TweenFloat(from, to, kBGMFadeSeconds, false, Util::EASING_TYPE::linear, {},
                                            std::move(setVolume));
    co_await std::move(tween);
}

// The clip is taken by value, so the routine holds its own share of it during the fade out. The
// swap happens at volume 0, and the new track always rises to full volume.
Routine SoundManager::ChangeBGM(std::shared_ptr<engine::AudioClip> clip) {
    Routine fadeOut = FadeBGM(m_sourceBGM->volume(), 0.0f);
    co_await std::move(fadeOut);
    m_sourceBGM->SetClip(std::move(clip));
    m_sourceBGM->Play();
    Routine fadeIn = FadeBGM(0.0f, 1.0f);
    co_await std::move(fadeIn);
}

// Starts from the volume at the time of the call, so there is no jump.
void SoundManager::ChangeBGMVolume(float target) {
    if (!m_initialised) {
        return;
    }
    StartRoutine(FadeBGM(m_sourceBGM->volume(), target));
}

void SoundManager::SetMuteBGM(bool isMute) {
    // The source is set in Awake; an earlier call does nothing.
    if (m_sourceBGM) {
        m_sourceBGM->SetMute(isMute);
    }
}

void SoundManager::SetMuteSFX(bool isMute) {
    // Stops new effects only; those already playing run to their end.
    m_isMuteSFX = isMute;
}

// Takes "enabled", the opposite of the mute flags. Call it after Init, which unmutes the music.
void SoundManager::ApplySoundSetting(bool enableSound) {
    SetMuteBGM(!enableSound);
    SetMuteSFX(!enableSound);
}
