#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

class UIIngameTop;
class UIIngameBottom;
class UIIngameAlerts;

// The game scene's HUD: a canvas over the field with the top and bottom bars inside the safe
// area, the round's notices (speed-up, retrieve pointer, aiming hand) in place of the bare ones
// the scene builds, the field mask and, in development runs, the frame-time overlay.
class UIIngameHud : public engine::Behaviour {
public:
    static constexpr const char* kName = "UIIngameHud";
    static constexpr int kCanvasOrder = 10;  // above the touch surface, below the popups

    engine::Ref<UIIngameTop> m_top;
    engine::Ref<UIIngameBottom> m_bottom;
    engine::Ref<UIIngameAlerts> m_alerts;

    // Builds the HUD on the game scene last built in `tree` and hands the round its views; null
    // when there is no game scene. Once per scene.
    static UIIngameHud* Attach(engine::SceneTree& tree);
};
