#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Node;
}

// A burst of UI particles shown where a button was pressed, hidden again after a second of real
// time (it also plays while the game is paused).
class UIButtonParticle : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 1.0f;

    // The particle view; its own node when not set.
    engine::Ref<engine::Node> m_objParticle;

    // Restarts the view at a world point (z = 0 in its parent's space).
    void ShowParticle(engine::Vector3 worldPosi);
    bool isHidePending() const { return m_hide.IsRunning(); }

private:
    engine::Node* View() const;
    engine::Routine HideLater();

    engine::RoutineHandle m_hide;
};
