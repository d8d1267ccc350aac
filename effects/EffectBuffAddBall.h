#pragma once

#include "ingame/FieldRecords.h"

#include "effects/GameEffect.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class SpriteRenderer;
}  // namespace engine

// A touched extra-ball item dropping to the floor: it falls straight down from its cell to row
// height 0 at 15 field units per second and reports its landing; later it slides along the floor
// to where the balls gather (10 units per second, world x only), reports its item type and ends.
// Part: "Item" (the item's picture). Stepped (by the effect manager when it made it).
class EffectBuffAddBall : public GameEffect {
public:
    enum class DROP_STATE { NONE, FALLING, LANDED, SLIDING };
    using OnLanded = std::function<void(EffectBuffAddBall& item)>;
    using OnArrive = std::function<void(BUFF_TYPE type)>;
    static constexpr float kFallSpeed = 15.0f;  // field units per second
    static constexpr float kSlideSpeed = 10.0f;

    void Awake() override;
    // `from` is the item's cell in the parent's space; it lands at the same x at height 0.
    void Play(BUFF_TYPE type, engine::Vector3 from, OnLanded onLanded);
    // Slides to the world x of `target` after `delay` seconds; false (nothing happens) unless the
    // drop has landed and is not already sliding, so no item is counted twice.
    bool SlideTo(engine::Vector3 target, float delay, OnArrive onArrive);

    DROP_STATE state() const { return m_state; }
    BUFF_TYPE type() const { return m_type; }

protected:
    void OnStop() override;
    void OnStep() override;

private:
    // Starts a straight move: the node at `from`, the next steps in later frames.
    void BeginMove(engine::Vector3 from, engine::Vector3 to, float speed, bool isWorld);
    void Place(engine::Vector3 p);
    void StartSlide();

    engine::SpriteRenderer* m_item = nullptr;
    EffectSteps::Progress m_move;
    engine::Vector3 m_moveFrom;
    engine::Vector3 m_moveTo;
    engine::Vector3 m_slideTarget;
    bool m_moveWorld = false;
    bool m_slideWaiting = false;  // the slide's delay runs
    BUFF_TYPE m_type = BUFF_TYPE::NONE;
    DROP_STATE m_state = DROP_STATE::NONE;
    OnLanded m_onLanded;
    OnArrive m_onArrive;
};
