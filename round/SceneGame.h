#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "round/RoundBindings.h"
#include "round/SceneGameEffects.h"

#include <string_view>

namespace engine {
class Camera;
class Node;
class SceneTree;
}  // namespace engine

class EffectShake;
class GameBallManager;
class GameBrickManager;
class GameEffectManager;
class GameManager;
class SceneGameHud;
class TouchManager;

// The game scene: the camera, the field with its walls and floor, the balls, the effects, the
// touch surface and the round state machine wired together, for the attempt already built in
// Data::Ingame. The round starts (INIT) as the last step of the build.
//
// World layout (11-column field; wider or narrower maps are scaled to the same width): x = 0 is
// the middle of the field, the floor line (launch and landing line) is y = -5, row 0 starts just
// above it and the cells are 0.65 apart.
class SceneGame {
public:
    static constexpr std::string_view SceneName = "SceneGame";

    static constexpr float kCell = 0.65f;
    static constexpr float kFieldWidth = 11.0f * kCell;  // world units, every map
    static constexpr float kFloorLineY = -5.0f;          // where balls leave and land
    static constexpr float kFloorGap = 0.2f;             // floor top below the floor line
    static constexpr float kRowZeroY = -4.85f;           // bottom of row 0
    static constexpr float kWallThickness = 0.4f;
    static constexpr float kCameraY = -0.7f;
    static constexpr float kCameraZ = -10.0f;

    // The scene's parts, as built.
    struct Parts {
        engine::Node* root = nullptr;
        engine::Camera* camera = nullptr;
        EffectShake* shake = nullptr;
        engine::Node* field = nullptr;    // unscaled, at the field's origin
        engine::Node* mapRoot = nullptr;  // scaled by 11 / mapX
        GameManager* gameManager = nullptr;
        GameBallManager* ballManager = nullptr;
        GameBrickManager* brickManager = nullptr;
        GameEffectManager* effectManager = nullptr;
        TouchManager* touchManager = nullptr;
        SceneGameHud* hud = nullptr;
    };

    // Builds the scene under new roots of `tree`. Data::Ingame must hold a built attempt.
    // `bindings` go to the round at Init (the default is silent: tests, the scenario runner).
    static Parts Build(engine::SceneTree& tree, const RoundBindings& bindings = {});
    // The parts of the scene last built in `tree`, found by name (null parts when absent).
    static Parts Find(const engine::SceneTree& tree);

    // First makes sure the game's data and an attempt exist, then builds.
    static Parts BuildForPlay(engine::SceneTree& tree, const RoundBindings& bindings = {});
    // Registers "SceneGame" as BuildForPlay, the field without any screen around it (the scenario
    // runner and tests; the application registers scenes/SceneGameUI instead), and every view
    // template the scene uses. Safe to call more than once. Each round built gets `hooks`.
    static void Register(RoundHooks hooks = RoundHooks::Defaults());
    static void RegisterTemplates();

    // World position of the scaled field root for a map `mapX` columns wide.
    static engine::Vector3 MapRootPosition(int mapX);
    // World y of the inside of the top wall.
    static float FieldTopY(int mapX, int mapY);
};

// Holds what the scene's managers share for as long as the scene lives.
class SceneGameView : public engine::Behaviour {
public:
    SceneRoundEffects roundEffects;
    SceneBallEffects ballEffects;
};
