#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

#include <string_view>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// The pass-through title scene: runs the day change, picks the last open level, builds its attempt
// and loads the game scene (without a fade: the title's own fade-in is still running).
class SceneTitle : public engine::Behaviour {
public:
    static constexpr std::string_view SceneName = "SceneTitle";
    static constexpr float kWaitSeconds = 0.2f;

    engine::Ref<engine::Node> m_objBlack;  // black cover, shown
    engine::Ref<engine::Node> m_objGauge;  // loading gauge, hidden

    static void Register();
    static engine::Node* Build(engine::SceneTree& tree);

    void Start() override;

private:
    engine::Routine Run();
};
