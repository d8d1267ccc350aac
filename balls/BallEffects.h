#pragma once

#include "ingame/FieldRecords.h"

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

// The effect-manager calls the ball manager makes. Points are world points. A dropped add-ball item
// lies on the floor until the ball manager sends it home, alone (ShowSumBuffAddBallEffect) or with
// every other item still lying there (ShowSumBuffAddBall); each item that arrives reports its type
// once. RestoreStage on the effect side may drop items without reporting them: an undone shot adds
// no balls.
class BallEffects {
public:
    using OnComplete = std::function<void()>;
    // The dropped item, as the effect side names it.
    using OnDropped = std::function<void(int dropId)>;
    using OnArrive = std::function<void(BUFF_TYPE type)>;

    virtual ~BallEffects() = default;

    // The "+50" extra balls at the launch point.
    virtual void ShowAddBall(engine::Vector3 posi, OnComplete onComplete) = 0;
    // An add-ball item falls from its cell to the floor; `onComplete` once it lies there.
    virtual void ShowDropBuffAddBallEffect(const std::shared_ptr<GameBuffData>& buffData,
                                           OnDropped onComplete) = 0;
    // One lying item flies to `target`.
    virtual void ShowSumBuffAddBallEffect(engine::Vector3 target, int dropId, OnArrive onComplete) = 0;
    // Every lying item flies to `target`.
    virtual void ShowSumBuffAddBall(engine::Vector3 target, OnArrive onComplete) = 0;
};

// Draws nothing and lands every effect at once; dropped items lie until they are sent home. Used
// when the scene sets no effect manager (headless runs, tests).
class NullBallEffects final : public BallEffects {
public:
    void ShowAddBall(engine::Vector3 posi, OnComplete onComplete) override;
    void ShowDropBuffAddBallEffect(const std::shared_ptr<GameBuffData>& buffData,
                                   OnDropped onComplete) override;
    void ShowSumBuffAddBallEffect(engine::Vector3 target, int dropId, OnArrive onComplete) override;
    void ShowSumBuffAddBall(engine::Vector3 target, OnArrive onComplete) override;

    int lyingCount() const { return static_cast<int>(m_lying.size()); }

private:
    struct Lying {
        int id = 0;
        BUFF_TYPE type = BUFF_TYPE::NONE;
    };
    std::vector<Lying> m_lying;
    int m_nextId = 1;
};
