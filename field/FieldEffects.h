#pragma once

#include "ingame/FieldRecords.h"

#include "engine/core/Math.h"
#include "tables/TableEnums.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The effect-manager calls the brick field makes. Cells are field cells (column, row); world
// points are in world space. Tracked effects call their `onComplete` once when they end, unless
// RestoreStage cancelled them first; the round waits for IsAnyEffect to turn false before the
// field moves down, so what they land belongs to the turn that launched them.
class FieldEffects {
public:
    using OnMissileArrive = std::function<void(const std::shared_ptr<BaseBrickData>& target)>;
    using OnComplete = std::function<void()>;

    virtual ~FieldEffects() = default;

    // Tracked: a missile from cell (x, y) to the target brick.
    virtual void ShowMissileEffect(int x, int y, std::shared_ptr<BaseBrickData> target,
                                   OnMissileArrive onComplete) = 0;
    virtual void ShowMissileExplosionEffect(int x, int y) = 0;
    // Tracked: a new laser item flies from cell (x, y) to its cell (targetX, targetY).
    virtual void ShowEffectAddLser(BUFF_TYPE type, int x, int y, int targetX, int targetY,
                                   OnComplete onComplete) = 0;
    // One flash of a laser beam of `type` across cell (x, y).
    virtual void ShowLaserEffect(int x, int y, BUFF_TYPE type) = 0;
    // The horizontal blast of a line removed by a continue.
    virtual void ShowContinueBoomLineExplosion(int x, int y) = 0;
    // A start-item icon flies between two world points; `onComplete` when it has landed.
    virtual void ShowStartItemEffect(START_ITEM_TYPE type, engine::Vector3 from, engine::Vector3 to,
                                     OnComplete onComplete) = 0;
    // True while a tracked effect is running.
    virtual bool IsAnyEffect() const = 0;
    // Stops every tracked effect without running its callback (an undone shot lands nothing).
    virtual void RestoreStage() = 0;
};

// Draws nothing and lands every effect at once: the field stays playable without an effect
// manager (headless runs, tools).
class NullFieldEffects final : public FieldEffects {
public:
    void ShowMissileEffect(int, int, std::shared_ptr<BaseBrickData> target,
                           OnMissileArrive onComplete) override;
    void ShowMissileExplosionEffect(int, int) override {}
    void ShowEffectAddLser(BUFF_TYPE, int, int, int, int, OnComplete onComplete) override;
    void ShowLaserEffect(int, int, BUFF_TYPE) override {}
    void ShowContinueBoomLineExplosion(int, int) override {}
    void ShowStartItemEffect(START_ITEM_TYPE, engine::Vector3, engine::Vector3,
                             OnComplete onComplete) override;
    bool IsAnyEffect() const override { return false; }
    void RestoreStage() override {}

    static NullFieldEffects& Instance();
};

// Records every call and holds every callback until the test lands it, so a test can look at the
// field while missiles, new lasers or start-item icons are still on their way.
class RecordingFieldEffects final : public FieldEffects {
public:
    struct Call {
        std::string name;
        int x = 0;
        int y = 0;
        int targetX = 0;
        int targetY = 0;
        int type = 0;  // BUFF_TYPE or START_ITEM_TYPE value
        engine::Vector3 from;
        engine::Vector3 to;
        std::shared_ptr<BaseBrickData> brick;
    };

    void ShowMissileEffect(int x, int y, std::shared_ptr<BaseBrickData> target,
                           OnMissileArrive onComplete) override;
    void ShowMissileExplosionEffect(int x, int y) override;
    void ShowEffectAddLser(BUFF_TYPE type, int x, int y, int targetX, int targetY,
                           OnComplete onComplete) override;
    void ShowLaserEffect(int x, int y, BUFF_TYPE type) override;
    void ShowContinueBoomLineExplosion(int x, int y) override;
    void ShowStartItemEffect(START_ITEM_TYPE type, engine::Vector3 from, engine::Vector3 to,
                             OnComplete onComplete) override;
    bool IsAnyEffect() const override { return !m_tracked.empty(); }
    void RestoreStage() override { m_tracked.clear(); }

    // Lands every effect still on its way, oldest first, including those launched on landing.
    void CompleteAll();
    int Count(std::string_view name) const;
    std::vector<Call> Calls(std::string_view name) const;

    std::vector<Call> calls;

private:
    std::deque<OnComplete> m_tracked;
    std::deque<OnComplete> m_untracked;
};
