#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

#include <functional>

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Particles;
}  // namespace engine::ui

// One of the result's three stars: an empty socket, a star flying in, or an earned star glowing.
class UIResultStar : public engine::Behaviour {
public:
    enum class STAR_STATE { DISABLE = 0, APEAR_EFFECT = 1, WAIT_EFFECT = 2 };
    static constexpr float kLandingAt = 0.3f;
    static constexpr float kSettleAt = 0.5f;

    engine::Ref<engine::Node> m_objPad;
    engine::Ref<engine::Node> m_objAppear;  // the arriving star
    engine::Ref<engine::Node> m_objGlow;    // the earned star with its halo
    engine::Ref<engine::ui::Particles> m_particle;

    int m_index = 0;
    STAR_STATE m_state = STAR_STATE::DISABLE;

    void SetData(int index, STAR_STATE state, std::function<void(int index)> actionAppearComplete = {});
    STAR_STATE state() const { return m_state; }

private:
    engine::Routine Appear(std::function<void(int)> actionAppearComplete);
};
