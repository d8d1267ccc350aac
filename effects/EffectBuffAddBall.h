#pragma once

#include "effects/GameEffect.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"
#include "field/FieldRecords.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class SpriteRenderer;
}  // namespace engine

// A touched extra-ball item dropping to the floor: it falls straight down from its cell to row
// height 0 at 15 field units per second and reports its landing; later it slides along the floor
// to where the balls gather (10 units per second, world x only), reports its item type and ends.
// Part: "Item" (the item's picture).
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

private:
    engine::Routine Fall(std::uint32_t token, engine::Vector3 from);
    engine::Routine Slide(std::uint32_t token, engine::Vector3 target, float delay);

    engine::SpriteRenderer* m_item = nullptr;
    BUFF_TYPE m_type = BUFF_TYPE::NONE;
    DROP_STATE m_state = DROP_STATE::NONE;
    OnLanded m_onLanded;
    OnArrive m_onArrive;
};
