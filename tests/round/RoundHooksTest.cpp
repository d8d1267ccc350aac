// What the game scene connects for the field and the effects: the impact sound of a brick hit
// goes to the sound manager, the add-ball show draws the selected ball, laser items carry a beam.
#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "tests/round/RoundWorld.h"
#include "tests/support/SoundLog.h"

#include "balls/BallArt.h"
#include "balls/BallSkin.h"
#include "effects/EffectAddBall.h"
#include "effects/EffectLaser.h"
#include "effects/GameEffectManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundCues.h"
#include "engine/core/Node.h"
#include "engine/io/Resources.h"
#include "field/GameBuffItemView.h"
#include "progress/ControllerShop.h"
#include "ui/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Effect = SoundManager::SOUND_EFFECT_TYPE;

// A silent clip for every effect, in a folder searched before the assets, on the null backend.
struct SilentClips {
    SilentClips() {
        std::filesystem::create_directories(dir.path / "Sounds");
        for (int k = 0; k < SoundManager::kEffectCount; ++k) {
            WriteWav(dir.path / "Sounds" /
                     (std::string(SoundManager::Name(static_cast<Effect>(k))) + ".wav"));
        }
        WriteWav(dir.path / "Sounds" / "bgm.wav");
        engine::Resources::UseDefaultRoots();
        std::vector<std::filesystem::path> roots = engine::Resources::Roots();
        roots.insert(roots.begin(), dir.path);
        engine::Resources::SetRoots(roots);
        engine::Audio::Open(true);
    }
    ~SilentClips() {
        engine::Audio::Close();
        engine::Resources::UseDefaultRoots();
    }
    static void WriteWav(const std::filesystem::path& file) {
        constexpr std::uint32_t kRate = 8000;
        constexpr std::uint32_t kBytes = kRate / 5 * 2;  // 0.2 s of 16-bit mono
        std::ofstream out(file, std::ios::binary);
        auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + kBytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(kRate);
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(kBytes);
        const std::vector<char> silence(kBytes, 0);
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }
    testing_support::TempDir dir;
};

TEST(RoundSceneHooks, BallOnABrickAsksTheSoundManagerForTheImpactSound) {
    RoundWorld::Options options;
    options.sound = &SoundManager::Cues();
    auto world = std::make_unique<RoundWorld>("hooks", options);
    SilentClips clips;
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    sound->Init();
    ASSERT_EQ(sound->LastPlayTime(Effect::brickImpact), 0.0);

    world->Touch({0.0f, 2.0f, 0.0f});  // straight up into the row of bricks
    ASSERT_TRUE(world->StepUntil([&] { return sound->LastPlayTime(Effect::brickImpact) > 0.0; }, 5.0f));
    EXPECT_EQ(sound->LastPlayTime(Effect::brickImpact_useSkill), 0.0) << "not a splash shot";
    bool playing = false;
    for (const auto* source : sound->collisionSources()) {
        playing = playing || source->type == Effect::brickImpact;
    }
    EXPECT_TRUE(playing);

    // Without the scene, the cue service asks a sound manager that is gone: nothing plays.
    world.reset();
    SoundManager::Cues().Play("brickImpact");
}

// The one cue service the scene hands the round reaches every layer that makes sounds: the brick
// views' impacts while the balls fly and the field's move-down at the turn change.
TEST(RoundSceneHooks, TheSceneSoundServiceHearsBrickViewsAndTheField) {
    SoundLog log;
    RoundWorld::Options options;
    options.sound = &log;
    RoundWorld world("hooks", options);
    log.cues.clear();
    world.Touch({0.0f, 2.0f, 0.0f});
    ASSERT_TRUE(world.StepUntilState(GAME_STATE::READY, 60.0f));
    auto count = [&log](const char* cue) { return std::count(log.cues.begin(), log.cues.end(), cue); };
    EXPECT_GT(count("brickImpact"), 0) << "brick view";
    EXPECT_GT(count("brickDown"), 0) << "field manager";
}

TEST(RoundSceneHooks, AddBallShowDrawsTheSelectedBallAndLaserItemsCarryTheirBeam) {
    RoundWorld world("hooks");
    EffectAddBall* addBall = world.parts.effectManager->m_effectAddBall;
    ASSERT_NE(addBall, nullptr);
    const int selected = BallSkin::Selected().index;
    EXPECT_EQ(addBall->ballIcon(), BallArt::BallIcon(selected));
    int other = -1;
    for (const auto& ball : Data::Ball::ballDatas) {
        if (ball && ball->index != selected) {
            other = ball->index;
            break;
        }
    }
    ASSERT_GE(other, 0) << "the ball table has one ball only";
    Controller::Shop::SelectBall(other);
    EXPECT_EQ(addBall->ballIcon(), BallArt::BallIcon(other)) << "follows the shop's choice";

    auto laser = TileAs<GameBuffData>(Data::Ingame::m_arrayTiles.Get(9, 2));
    ASSERT_TRUE(laser);
    auto* view = dynamic_cast<GameBuffItemView*>(laser->buffItem.Get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->laserBeam(), nullptr);
    EXPECT_NE(view->laserBeam()->GetBehaviour<EffectLaser>(), nullptr);
}

}  // namespace
