/*
 * Plays one scripted shot in the normal game scene by injecting pointer events. Register wraps the
 * scene's factory and adds a node with this behaviour, whose routine waits for READY and then
 * presses, drags and releases, one move per frame. Points are given in world units and converted
 * through the main camera each time they are used.
 */
#include "round/SceneGameDemo.h"

#include "ingame/IngameData.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "round/SceneGame.h"

#include <string>

namespace {

engine::Vector2 ScreenOf(engine::Vector3 world) {
    // Without a main camera every point becomes the screen origin.
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(world).xy() : engine::Vector2{};
}

}  // namespace

void SceneGameDemo::Register() {
    SceneGame::Register();
    engine::Registry::RegisterScene("SceneGameDemo", [](engine::SceneTree& tree) {
        if (const engine::SceneFactory* game = engine::Registry::FindScene(SceneGame::SceneName)) {
            (*game)(tree);
        }
        tree.CreateNode("SceneGameDemo")->AddBehaviour<SceneGameDemo>();
    });
}

void SceneGameDemo::Start() {
    StartRoutine(Play());
}

engine::Routine SceneGameDemo::Play() {
    engine::RoutineAwaiter ready =
        engine::WaitUntil([] { return Data::Ingame::m_state == GAME_STATE::READY; });
    co_await ready;
    // A finger to the right of the middle, sweeping left, then let go up and to the left.
    const engine::Vector3 from{1.8f, -1.0f, 0.0f};
    const engine::Vector3 to{-1.2f, 1.5f, 0.0f};
    engine::Input::InjectPointerDown(ScreenOf(from), engine::Input::kMouse);
    // 1.0 s * 60 gives 60 moves. At k = 30, t is 0.5 and the finger is at (0.3, 0.25), halfway
    // between the two points.
    const int steps = static_cast<int>(kAimSeconds * 60.0f);
    for (int k = 1; k <= steps; ++k) {
        co_await engine::NextFrame();
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        engine::Input::InjectPointerMove(ScreenOf(engine::Vector3::Lerp(from, to, t)), engine::Input::kMouse);
    }
    // Leaves the last move a frame of its own before the release.
    co_await engine::NextFrame();
    engine::Input::InjectPointerUp(ScreenOf(to), engine::Input::kMouse);
}
