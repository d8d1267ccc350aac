#pragma once

#include "ingame/FieldRecords.h"
#include "ingame/GameState.h"
#include "ingame/IngameHooks.h"

#include "engine/core/Event.h"
#include "tables/TableEnums.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

struct TableMap;

enum class FREE_ITEM_STATE : int {
    NOT_FREE = 0,
    ENABLE_FREE = 1,
    INFINITE_FREE = 2,
};

struct FreeItemInfo {
    ITEM_TYPE type = ITEM_TYPE::ADD_BALL;
    FREE_ITEM_STATE state = FREE_ITEM_STATE::NOT_FREE;
    int count = 0;
};

namespace Data {

// The level attempt in progress. Rebuilt by Controller::Ingame::InitData for every attempt; the
// lists are emptied and refilled, never replaced, so holders of a reference stay valid.
struct Ingame {
    // Gem price of the 1st to 5th continue bought with gems.
    static constexpr std::array<int, 5> arrayContinueGem = {200, 300, 400, 500, 1000};

    static inline int level = 1;
    static inline GAME_STATE m_state = GAME_STATE::NONE;

    // Bricks that must be destroyed to clear the level (all but unbreakable ones), shown or not.
    static inline std::vector<std::shared_ptr<BaseBrickData>> m_listMissionBrick;
    // Bricks, extra cells and items removed since the shot began; the undo puts them back.
    static inline std::vector<GameTilePtr> m_listPrevRemoveTiles;
    // Laser items added during the current shot; the undo takes them away.
    static inline std::vector<std::shared_ptr<GameBuffData>> m_listAddtiveLaserBuff;
    // The level map by column, as loaded.
    static inline std::vector<GameLineTileData> m_arrayLineTiles;
    // The live field [mapX, mapY], row 0 at the bottom.
    static inline GameTileGrid m_arrayTiles;

    static inline int mapX = 0;
    static inline int mapY = 0;
    static inline bool isBombMap = false;
    static inline int brickType = 1;  // brick sprite set 1..3 of the attempt

    static inline int score = 0;
    static inline int secondStarScore = 0;
    static inline int maxStarScore = 0;
    static inline int brickCombo = 0;  // bricks destroyed since the last READY
    static inline int gemCount = 0;    // gems still flying to the counter
    static inline int roundGem = 0;    // gems credited during the current turn

    static inline int splashEnergyCount = 0;  // 0..ConstData::splashEnergyMaxCount
    static inline int prevSplashEnergyCount = 0;
    static inline bool enableSplash = false;
    static inline bool enableGuardBrick = false;

    static inline int addBallWithBuff = 0;
    static inline bool enableAddBallWithItem = false;
    static inline bool enableAddBallWithAds = false;
    static inline bool enableGoldenAim = false;

    // Sweeping angles in degrees, advanced every frame by the round state machine.
    static inline float random90 = 0.0f;
    static inline float random360 = 0.0f;

    static inline std::vector<START_ITEM_TYPE> m_listEnableStartItem;
    static inline bool isEnableContinueAds = true;
    static inline int continueGemCount = 0;
    static inline std::optional<FreeItemInfo> freeItemInfo;

    // Back to the state of a fresh start (tests rebuild from scratch).
    static void Clear();
};

}  // namespace Data

namespace Controller {

// Operations on Data::Ingame. Events fire synchronously after the change; an observer may call
// further operations from inside an event.
struct Ingame {
    static inline engine::Event m_eventChangeGameState;
    // An attempt's data is about to be made (InitData, before its first random draw).
    static inline engine::Event m_eventInitData;
    static inline engine::Event m_eventChangeScore;
    static inline engine::Event m_eventChangeGemCount;
    static inline engine::Event m_eventChangeFreeItem;
    static inline engine::Event m_eventChangeSplash;
    static inline engine::Event m_eventChangeGuardBrick;
    static inline engine::Event m_eventChangeStartItem;

    // Stores the state and fires m_eventChangeGameState. A change asked for while another is
    // being applied (from inside a listener) is queued and applied when that one's listeners have
    // all run: changes are applied one at a time, in the order asked, each logged once.
    static void ChangeState(GAME_STATE state);
    // Clamps to the last level of the level table.
    static void SetLevel(int level);
    // Rebuilds the record for `level`. False (record untouched, error logged) when the level's
    // map is missing or broken: the level must not be started then.
    static bool InitData();
    // Builds the map columns, mission list and an empty field from a parsed map; mapX and mapY
    // must be set. Entries that do not fit are skipped with a log line naming the map.
    static void SetBlockData(const TableMap& tableMap);
    // Places the extra cells of a large or bomb brick into the map columns.
    static void CreateBigBrickData(const std::shared_ptr<BaseBrickData>& brickData);
    static void SetScoreStarPoint();
    // Stars a finished attempt earns: 3 above maxStarScore, 1 below secondStarScore, else 2.
    static int GetStarCount(int score);

    static void SetScore(int score);
    static void AddScore(int score);
    static void SetGuardBrick(bool isActive);
    static void SetSplash(bool isEnable, bool isAds);
    static void SetSplashEnergy(int count);
    static void AddSplashEnergy();
    static void SetPrevSplashEnergy();
    static void SetGemCount(int count);
    static void AddGemCount(int count);
    static void SetRoundGem(int count);
    static void AddRoundGem(int count);

    static void InitContinueCount();
    static void Continue(bool isAds);
    // Gem price of the next continue; the last price once all five were bought.
    static int GetContinueGem();

    static void SetAddBallWithItem(bool isEnable);
    static void SetAddBallWithAds(bool isEnable);
    static void SetGoldenAim(bool isEnable);
    static void SetBuffBall(int count);
    static void AddBuffBall(int count);

    static void SetFirstUseItem(START_ITEM_TYPE type, bool isEnable);
    static void UseStartItem();
    static void RemoveStartItem();

    static void SetFreeItemState();
    static void UseFreeItem(ITEM_TYPE type);
    static int GetAddballCountByClearLevel();

    // Seams to the layers this record reads from or reports to.
    static IngameHooks& Hooks();
    static void SetHooks(IngameHooks hooks);
    // Back to a fresh start: record cleared, events emptied, default hooks.
    static void Reset();
};

}  // namespace Controller
