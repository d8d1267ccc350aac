#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"

#include <vector>

// Switches every animator of a view (hidden ones too) to real time, so the view animates while the
// game is paused. Authored clips call it with the event "ChangeTimeMode".
class ChangeAnimatorUpdateTimeMode : public engine::Behaviour {
public:
    static constexpr const char* kEventName = "ChangeTimeMode";

    void ChangeTimeMode();

    void Awake() override;
    void OnDestroy() override;

private:
    struct Listening {
        engine::Ref<engine::ui::Animator> animator;
        engine::ui::Animator::Token token;
    };
    std::vector<Listening> m_listening;
};
