#pragma once

#include "ingame/FieldRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "tables/TableEnums.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class SoundCues;
}  // namespace engine

class FieldEffects;
class FieldHost;
class GameBrickItem;
class GameBuffItem;
class GameGuardBrick;

// One field cell (column, row).
struct FieldCell {
    int x = 0;
    int y = 0;
    bool operator==(const FieldCell&) const = default;
};

// The visible brick field of the level in progress: feeds map rows into the field, makes and
// removes the brick and item views, applies every hit, runs brick events, moves the field down
// between turns, answers the round's outcome questions, and carries out the player's actions on
// the field (start items, line removal, undo). Works on Data::Ingame; one per game scene.
//
// Order within a level: Init, SetFirstBrick (routine), ShowBombBrickEffect (routine), start items;
// then per turn ShotBall, hits while balls fly, SetNextRound (ends by setting CHECK); Release at
// the end. Everything runs on the main thread; hits come from the physics contact callbacks.
class GameBrickManager : public engine::Behaviour {
public:
    using ActionExplosionBrick =
        std::function<void(const std::shared_ptr<BaseBrickData>& brick, bool isForce)>;
    using ActionCollisionBuff = std::function<void(const std::shared_ptr<GameBuffData>& buff)>;
    using BrickList = std::vector<std::shared_ptr<BaseBrickData>>;

    // Set in the scene. Missing roots are made under this node at Init; a missing effect manager
    // falls back to one that lands effects at once.
    engine::Node* m_transRootMap = nullptr;    // scaled by 11 / mapX
    engine::Node* m_transRootBlock = nullptr;  // parent of every brick, item and guard view
    engine::Node* m_transRootHide = nullptr;   // parent of removed views
    FieldEffects* m_effectManager = nullptr;
    // Physics layer of splash balls; a hit from this layer splashes. -1 until the scene sets it.
    int m_ballSplashLayer = -1;

    // --- Round state machine ---
    // `host` answers for the round (null: the in-game record), `sound` plays the field's and its
    // brick views' effect sounds (null: silent). Both must outlive the field's use of them.
    void Init(ActionExplosionBrick actionExplosionBrick, ActionCollisionBuff actionCollisionBuff,
              FieldHost* host = nullptr, engine::SoundCues* sound = nullptr);
    // The starting field drops in; ends when every view has landed. Start it on any behaviour or
    // co_await it.
    engine::Routine SetFirstBrick();
    // Fly-in of each bomb brick in turn, `onComplete` after each.
    engine::Routine ShowBombBrickEffect(std::function<void()> onComplete);
    void ShotBall();
    // Starts the turn change, which ends by setting CHECK unless the round is CLEAR.
    void SetNextRound();
    bool IsClear() const;
    bool IsDie() const;
    bool IsAlertDie() const;
    void ExplosionBigBomb();
    bool IsAnyBrickInMap() const;
    bool IsEnableRemoveLastLine() const;
    void ApplyItem(ITEM_TYPE type, engine::Vector3 ballPosi);
    bool RemoveLastLineContinue();
    void AddStartItemLaser();
    void AddStartItemRocket();
    void AddStartItemSplashBall();
    // Undo of the shot in progress.
    void RestoreStage();
    void Release();

    // --- What balls and items do to the field ---
    // A ball (or a laser, lightning or blast with layer 0) hit the brick.
    void OnCollisionBrick(const std::shared_ptr<BaseBrickData>& brickData, int layer);
    void OnCollisionBuff(const std::shared_ptr<GameBuffData>& buffData);
    void AddRemoveBuff(const std::shared_ptr<GameBuffData>& buffData);
    void ApplyBuff(BUFF_TYPE type, int x, int y);

    // --- State, for the round and for tests ---
    const std::optional<BrickList>& lightningTargets() const { return m_listLightningTarget; }
    int guardBrickCount() const { return static_cast<int>(m_arrayGuardBricks.size()); }
    GameGuardBrick* guardBrick(int index) const;
    int pooledBuffViewCount() const;
    int queuedDestroyCount() const { return static_cast<int>(m_queueDetroyObject.size()); }
    int brickAppearEffectCount() const { return m_brickAppearEffectCount; }
    bool IsNextRoundRunning() const { return m_routineNextRound.IsRunning(); }

    // Steps that no action of the player's reaches on its own (a blast at a cell, a guard brick
    // or a brick placed by hand): for the tests and the brick sandbox only. Defined in
    // field/GameBrickManagerSeam.h.
    class Seam;

    // Local position of cell (x, y) under the block root.
    static engine::Vector3 CellPosition(int x, int y);

    static constexpr float kFirstDropHeight = 8.0f;    // field units above the cell
    static constexpr float kFirstDropTime = 0.7f;      // seconds
    static constexpr float kFirstColumnDelay = 0.02f;  // seconds between columns
    static constexpr float kFirstRowDelay = 0.05f;     // seconds between rows of a column
    static constexpr float kMoveDownTime = 0.5f;       // seconds
    static constexpr float kRemoveItemsWait = 0.3f;    // seconds after touched items fade
    static constexpr double kLightningSoundGap = 0.1;  // real seconds between lightning sounds

private:
    void ExplosionBrick(const std::shared_ptr<BaseBrickData>& brickData, bool isEnableSFX);
    void ExplosionForceBrick(const std::shared_ptr<BaseBrickData>& brickData, bool isEnableSFX);
    void BombBrick(int x, int y, bool isEnableSFX);
    void SetGuardBrick(bool isRight, bool isActive, bool isAnimate);
    bool RemoveLastLine(bool isEnableSFX);

    // --- Field steps ---
    // Feeds row y from the map columns whose cell there is empty.
    void SetBlockData(int y);
    void MoveDownBlockData();
    bool IsEnableReduceHp(const BaseBrickData& brickData) const;
    void ReduceBrickHp(const std::shared_ptr<BaseBrickData>& brickData, bool splash);
    void SplashDamage(const std::shared_ptr<BaseBrickData>& brickData);
    // False when the brick was not in the field (already removed, or never shown).
    bool AddRemoveBrick(const std::shared_ptr<BaseBrickData>& brickData);
    void RemoveBuffWithEffect(const std::shared_ptr<GameBuffData>& buffData);
    void SetBrick(const std::shared_ptr<BaseBrickData>& brickData, int posiX, int posiY, bool isAppearEffect);
    void SetBuff(const std::shared_ptr<GameBuffData>& buffData, int posiX, int posiY);
    void SetBuffGateData();
    GameBuffItem* GetGateOut(BUFF_TYPE type) const;

    // --- Brick events ---
    void CheckBrickEvent(const std::shared_ptr<BaseBrickData>& brickData, bool isEnableSFX);
    void CheckLightning(const std::shared_ptr<BaseBrickData>& brickData);
    BrickList GetRandomBrick(int count, int exceptPosiX, int exceptPosiY) const;
    void ShotMissile(int x, int y);
    void CreateRandomLaser(int startX, int startY);
    // False when there is no empty cell in rows 3 and up: nothing is made then.
    bool CheckAndCreateLaserBuff(BUFF_TYPE type, int startX, int startY);
    void UnlockBlock(const std::shared_ptr<BaseBrickData>& keyBrick);
    std::vector<FieldCell> GetEmptyTile() const;
    bool IsBlock(int x, int y) const;
    bool IsAnyBlockVertical(int targetX, int targetY) const;
    bool IsAnyBlockHorizontal(int targetX, int targetY) const;
    bool IsAnyBlockX(int targetX, int targetY) const;
    void PlayLightningSound();

    FieldEffects& Effects() const;
    FieldHost& Host() const;
    void PlaySound(const char* name) const;
    void EnsureRoots();
    engine::Node* BlockRoot() const;
    engine::Node* HideRoot() const;
    GameBrickItem* PlaceBrick(const std::shared_ptr<BaseBrickData>& brickData, int posiX, int posiY,
                              int viewRow, bool isAppearEffect, const std::string* newName);
    GameBuffItem* PlaceBuff(const std::shared_ptr<GameBuffData>& buffData, int posiX, int posiY, int viewRow);
    GameBuffItem* TakeBuffView();
    void PoolBuffView(GameBuffItem* view);
    void RemoveMission(const std::shared_ptr<BaseBrickData>& brickData);
    void RefreshBrickView(const std::shared_ptr<BaseBrickData>& brickData);
    // Extra cells of a brick that was removed are dropped instead of entering the field.
    bool IsOrphanExtra(const GameTilePtr& tile) const;
    bool RemoveLowestLine(bool isEnableSFX, bool isContinue);
    void FlyStartItem(START_ITEM_TYPE type, engine::Vector3 from, engine::Node* target,
                      std::function<void()> onLanded);
    std::vector<FieldCell> EmptyCellsFromRow(int firstRow) const;
    void DestroyQueuedViews();
    void DestroyGuardBricks();

    engine::Routine FirstFillColumn(int x);
    engine::Routine DropView(engine::Ref<engine::Node> view, engine::Vector3 from, engine::Vector3 to);
    void BrickAppearEnd();
    engine::Routine NextRoundRoutine();
    engine::Routine HideBuffView(engine::Ref<GameBuffItem> view);

    FieldHost* m_host = nullptr;
    engine::SoundCues* m_sound = nullptr;
    std::vector<engine::Ref<GameBuffItem>> m_queueGameBuff;
    std::vector<engine::Ref<engine::Node>> m_queueDetroyObject;
    std::optional<BrickList> m_listLightningTarget;
    std::vector<engine::Ref<GameGuardBrick>> m_arrayGuardBricks;
    double m_lastLightningSoundTime = -1.0e9;
    ActionExplosionBrick m_actionExplosionBrick;
    ActionCollisionBuff m_actionCollisionBuff;
    int m_brickSoundCount = 0;
    int m_brickAppearEffectCount = 0;
    std::vector<engine::RoutineHandle> m_firstFillColumns;
    engine::RoutineHandle m_routineNextRound;
};
