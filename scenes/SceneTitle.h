#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
}  // namespace engine::ui

// The title scene: runs the day change, picks the last open level, builds its attempt and loads
// the game scene (without a fade: the title's own fade-in is still running). A first start passes
// straight through into the levels; a returning player gets kChoiceSeconds to pick the endless
// run or the day's run instead ("play", "endless", "daily"), and the levels when nothing is picked.
class SceneTitle : public engine::Behaviour {
public:
    static constexpr std::string_view SceneName = "SceneTitle";
    static constexpr float kWaitSeconds = 0.2f;
    static constexpr float kChoiceSeconds = 3.0f;

    engine::Ref<engine::Node> m_objBlack;  // black cover, shown
    engine::Ref<engine::Node> m_objGauge;  // loading gauge, hidden
    engine::Ref<engine::Node> m_objModes;  // the mode buttons, shown to returning players

    static void Register();
    static engine::Node* Build(engine::SceneTree& tree);

    void Start() override;

    void OnDestroy() override;

private:
    enum class Choice { None, Levels, Endless, Daily };
    engine::Routine Run();
    void ShowModes();

    Choice m_choice = Choice::None;
    std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::Event::Token>> m_wires;
};
