/*
 * Brings the shared game state up for a game scene and prepares what is played in it, either the
 * last open level or a map read from a JSON file. Nothing is kept here: results land in the static
 * tables, save and records, while the physics world and the parsed map are handed to the caller.
 * EnsureGameData goes before EnsureAttempt, which looks up the last open level in the loaded
 * records.
 */
#include "round/SceneGameBoot.h"

#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/io/Json.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "progress/ControllerInit.h"
#include "save/Save.h"
#include "tables/PhysicsTable.h"
#include "tables/Table.h"
#include "ui/TranslateManager.h"

#include <fstream>
#include <sstream>

bool SceneGameBoot::EnsureGameData() {
    // The level table stands for the whole set: once it has entries, the save, the records and the
    // controllers are left as they are.
    if (Table::Level::tableLevels.empty()) {
        Table::LoadAll();
        Save::LoadData();
        Data::LoadData();
        Controller::Ingame::SetHooks(Controller::ProgressIngameHooks());
        Controller::Init();
    }
    // Checked apart from the tables, so translations are still loaded when the tables were already
    // there.
    if (TranslateManager::Instance().LanguageMap(LANGUAGE_TYPE::EN).empty()) {
        TranslateManager::Instance().Init();
    }
    return !Table::Level::tableLevels.empty();
}

bool SceneGameBoot::EnsureAttempt() {
    // Built and not yet played: by the title scene, the level list or the ready popup.
    const GAME_STATE state = Data::Ingame::m_state;
    if (Data::Ingame::mapX > 0 && (state == GAME_STATE::NONE || state == GAME_STATE::Release)) {
        return true;
    }
    // Only state NONE picks a level. From any other state the level already set is kept and built
    // again.
    if (state == GAME_STATE::NONE) {
        const auto open = Data::Level::GetLastOpenLevelData();
        Controller::Ingame::SetLevel(open ? open->level : 1);
    }
    if (!Controller::Ingame::InitData()) {
        engine::Log::Error(engine::Format("level {0} cannot be played", Data::Ingame::level));
        return false;
    }
    return true;
}

std::unique_ptr<engine::PhysicsWorld> SceneGameBoot::AttachPhysics(engine::SceneTree& tree,
                                                                   engine::FrameLoop& loop) {
    // Loaded before the step is copied out of the settings, since the copy would not follow a
    // later change.
    PhysicsTable::Load();
    engine::Time::SetFixedDeltaTime(engine::PhysicsLayers::Settings().fixedDeltaTime);
    auto world = std::make_unique<engine::PhysicsWorld>(tree);
    world->AttachTo(loop);
    return world;
}

void SceneGameBoot::InitDataFromMap(const TableMap& map) {
    using Ctl = Controller::Ingame;
    using D = Data::Ingame;
    // Fired before any field is reset, so listeners still see the previous attempt's map, combo
    // and score.
    Ctl::m_eventInitData.Fire();
    D::brickCombo = 0;
    D::brickType = engine::Rng::Global().Range(1, 3);
    D::mapX = map.w;
    // The height follows from the width alone; map.h plays no part in it.
    D::mapY = GetMapY(map.w);
    Ctl::SetFreeItemState();
    Ctl::SetBlockData(map);
    D::m_listPrevRemoveTiles.clear();
    D::m_listAddtiveLaserBuff.clear();
    D::roundGem = 0;
    D::prevSplashEnergyCount = 0;
    Ctl::SetScoreStarPoint();
    Ctl::SetScore(0);
    D::addBallWithBuff = 0;
    D::enableAddBallWithItem = false;
    D::enableAddBallWithAds = false;
    D::enableGoldenAim = false;
    Ctl::SetGuardBrick(false);
    Ctl::SetSplash(false, false);
    Ctl::SetSplashEnergy(0);
    Ctl::SetGemCount(0);
    Ctl::InitContinueCount();
}

std::optional<TableMap> SceneGameBoot::LoadMapFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "map " + path.string() + " cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = engine::json::Parse(text.str());
    if (!doc || !doc->is_object()) {
        error = "map " + path.string() + " is not a JSON object";
        return std::nullopt;
    }
    TableMap map;
    engine::json::Read(*doc, map);
    // Set after Read, so the file name replaces whatever name the JSON gave.
    map.name = path.filename().string();
    // The size is checked before IsPlayable, which therefore only sees maps within the limits. A
    // height of 0 passes this check.
    if (map.w < Table::Map::kMinWidth || map.w > Table::Map::kMaxWidth || map.h < 0 ||
        map.h > Table::Map::kMaxHeight) {
        error = "map " + path.string() + " has a size of " + std::to_string(map.w) + " x " +
                std::to_string(map.h) + " (width " + std::to_string(Table::Map::kMinWidth) + ".." +
                std::to_string(Table::Map::kMaxWidth) + ", height 0.." +
                std::to_string(Table::Map::kMaxHeight) + ")";
        return std::nullopt;
    }
    if (!Table::Map::IsPlayable(map)) {
        error = "map " + path.string() + " cannot be played";
        return std::nullopt;
    }
    return map;
}

// The same load order as in EnsureGameData, but without its check and after everything is emptied.
// Translations are not touched.
void SceneGameBoot::RebuildGameData() {
    Controller::Ingame::Reset();
    Controller::ResetProgress();
    Save::Clear();
    Data::Clear();
    Table::LoadAll();
    Save::LoadData();
    Data::LoadData();
    Controller::Ingame::SetHooks(Controller::ProgressIngameHooks());
    Controller::Init();
}
