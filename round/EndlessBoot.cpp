/*
 * Connects the rules of an endless or daily run, which EndlessRun keeps, to the scene that plays
 * it. PlayRun releases the round in play, has InitRun lay out the new run's first map, and loads
 * the game scene last, so the scene starts on data that is already built. When the run ends,
 * FinishRun hands its mode, date, turns and bricks to Controller::Endless.
 */
#include "round/EndlessBoot.h"

#include "ingame/IngameData.h"

#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "progress/ControllerEndless.h"
#include "round/SceneGameBoot.h"
#include "ui/UIManager.h"

void EndlessBoot::InitRun(RUN_MODE mode, std::uint64_t seed, const std::optional<RunDate>& date) {
    if (mode == RUN_MODE::DAILY && date) {
        seed = EndlessRun::DailySeed(*date);
    }
    const TableMap map = EndlessRun::Start(mode, seed);
    EndlessRun::SetDate(mode == RUN_MODE::DAILY ? date : std::nullopt);
    // A daily's counting flag is left as it stands here; the other modes switch counting on.
    if (mode != RUN_MODE::DAILY) {
        Controller::Endless::SetCounting(true);
    }
    SceneGameBoot::InitDataFromMap(map);
    // The level's free item belongs to that level, not to a run.
    Data::Ingame::freeItemInfo.reset();
}

void EndlessBoot::InitDailyToday() {
    const RunDate today = Controller::Endless::Today();
    Controller::Endless::BeginDaily(today);
    InitRun(RUN_MODE::DAILY, 0, today);
}

bool EndlessBoot::FinishRun() {
    // TakeFinish acts as the gate: recording happens only when it returns true.
    if (!EndlessRun::TakeFinish()) {
        return false;
    }
    Controller::Endless::RecordRun(EndlessRun::Mode(), EndlessRun::Date(), Controller::Endless::IsCounting(),
                                   EndlessRun::Turns(), EndlessRun::Bricks());
    return true;
}

void EndlessBoot::PlayRun(RUN_MODE mode) {
    const GAME_STATE state = Data::Ingame::m_state;
    if (state != GAME_STATE::NONE && state != GAME_STATE::Release) {
        // The round in play ends as a result's close ends it, so the scene takes the new run as built.
        Controller::Ingame::ChangeState(GAME_STATE::Release);
    }
    if (mode == RUN_MODE::DAILY) {
        InitDailyToday();
    } else {
        InitRun(RUN_MODE::ENDLESS, engine::Rng::Global().NextU32(), std::nullopt);
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetScene(SceneClass{"SceneGame"}, true);
    } else if (engine::SceneTree* tree = engine::SceneTree::Current()) {
        tree->LoadScene("SceneGame");
    }
}
