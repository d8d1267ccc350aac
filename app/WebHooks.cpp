#include "app/WebHooks.h"

#ifdef __EMSCRIPTEN__

#include "data/DataLoad.h"
#include "ingame/GameState.h"
#include "ingame/IngameData.h"
#include "scenes/SceneIntro.h"

#include "balls/GameBallManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/Platform.h"
#include "progress/ProgressRecords.h"
#include "round/SceneGame.h"
#include "save/SaveRecords.h"

#include <cstdio>
#include <emscripten.h>
#include <string>

namespace {
// What the save held when this page loaded it: -1 until loaded, then 1 for a new player's save
// (the title has not run yet), 0 for a returning one.
int g_loadedFirstPlay = -1;
int g_loadedGem = -1;
std::string g_summary;
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* plinkora_web_state() {
    return GameStateName(Data::Ingame::m_state);
}
EMSCRIPTEN_KEEPALIVE int plinkora_web_score() {
    return Data::Ingame::score;
}
EMSCRIPTEN_KEEPALIVE int plinkora_web_level() {
    return Data::Ingame::level;
}
// Balls on their way (not waiting, not home yet): what the frame-rate check counts.
EMSCRIPTEN_KEEPALIVE int plinkora_web_balls_in_flight() {
    const engine::SceneTree* tree = engine::SceneTree::Current();
    const SceneGame::Parts parts = tree ? SceneGame::Find(*tree) : SceneGame::Parts{};
    return parts.ballManager ? parts.ballManager->shotCount() : 0;
}
// Pages opened for checks (?test in the address): more balls, from this turn on when the round
// waits for a shot.
EMSCRIPTEN_KEEPALIVE int plinkora_web_test_extra_balls(int count) {
    if (EM_ASM_INT({ return Module.plinkoraTestHooks ? 1 : 0; }) == 0) {
        return 0;
    }
    Controller::Ingame::SetBuffBall(count);
    // Waiting balls are counted again at once, as when the ball skin changes.
    const engine::SceneTree* tree = engine::SceneTree::Current();
    const SceneGame::Parts parts = tree ? SceneGame::Find(*tree) : SceneGame::Parts{};
    if (parts.ballManager) {
        parts.ballManager->ChangeBall();
    }
    return 1;
}
// {"loaded":bool,"firstPlay":-1|0|1,"gem":N}: the save as it was read at start.
EMSCRIPTEN_KEEPALIVE const char* plinkora_web_save() {
    g_summary = std::string("{\"loaded\":") + (::SceneIntro::IsSaveLoaded() ? "true" : "false") +
                ",\"firstPlay\":" + std::to_string(g_loadedFirstPlay) +
                ",\"gem\":" + std::to_string(g_loadedGem) + "}";
    return g_summary.c_str();
}
}

namespace plinkora {

void WebHooks::Install(engine::FrameLoop& loop) {
    Controller::Ingame::m_eventChangeGameState.Add([] {
        std::printf("plinkora: state %s level %d score %d\n", GameStateName(Data::Ingame::m_state),
                    Data::Ingame::level, Data::Ingame::score);
        std::fflush(stdout);
    });
    // Read at the start of the first frame after the boot loaded the save, before the title runs.
    loop.AddInputHook([] {
        if (g_loadedFirstPlay >= 0 || !SceneIntro::IsSaveLoaded()) {
            return;
        }
        const SaveLocalUserData* local = progress::LocalUserSave();
        g_loadedFirstPlay = local && !local->isFirstPlay ? 0 : 1;
        const auto& user = Data::User::userData.saveData;
        g_loadedGem = user ? user->gem : 0;
        std::printf("plinkora: save loaded (%s player)\n", g_loadedFirstPlay ? "new" : "returning");
        std::fflush(stdout);
    });
    engine::Platform::Instance().onWillEnterBackground.Add([] { engine::SettingsStore::Instance().Flush(); });
}

}  // namespace plinkora

#else

namespace plinkora {

void WebHooks::Install(engine::FrameLoop&) {}

}  // namespace plinkora

#endif
