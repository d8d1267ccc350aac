#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Node;
}

// A result character that feels alive while shown: it blinks every few seconds and now and then
// bobs its head.
class UIResultCharacter : public engine::Behaviour {
public:
    static constexpr float kBlinkSeconds = 0.1f;
    static constexpr float kBobSeconds = 0.8f;

    engine::Ref<engine::Node> m_objHead;
    engine::Ref<engine::Node> m_objEyeBlink;  // the closed-eye overlay
    engine::Ref<engine::Node> m_objHands;

    void OnEnable() override;

private:
    engine::Routine Blink();
    engine::Routine BobHead();
};
