#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class FrameLoop;
class PhysicsWorld;
class SceneTree;
}  // namespace engine

struct TableMap;

// What the game scene needs before it can be built when it is entered without the start-up
// scenes (a direct start, the scenario runner, tests): the data tables, the save, the runtime
// records and the controllers' start pass, and an attempt for the level to play.
struct SceneGameBoot {
    // Loads whatever is not loaded yet; true when the data tables are there.
    static bool EnsureGameData();
    // Builds an attempt for the last open level unless one is built; false (logged) when the
    // level cannot be played.
    static bool EnsureAttempt();
    // Every static root rebuilt from scratch: tables from the assets, the save from the open data
    // folder and settings store, the runtime records, the controllers' start pass; the in-game
    // record empty.
    static void RebuildGameData();
    // A map file that is not one of the shipped levels; nothing (with `error`) when it cannot be
    // read or played.
    static std::optional<TableMap> LoadMapFile(const std::filesystem::path& path, std::string& error);
    // What Controller::Ingame::InitData does, for such a map (the level number is set already).
    static void InitDataFromMap(const TableMap& map);
    // The physics of a game loop: the project's layers and step, a world for the tree stepped by
    // the loop. The world must outlive the loop's ticks.
    static std::unique_ptr<engine::PhysicsWorld> AttachPhysics(engine::SceneTree& tree,
                                                               engine::FrameLoop& loop);
};
