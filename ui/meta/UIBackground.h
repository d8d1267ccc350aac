#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class SceneTree;
class SpriteRenderer;
}  // namespace engine

// The chosen background behind the play field (hidden for background 0, the plain field). The
// picture keeps its 13 : 6 shape and covers the screen: its natural size, one screen width wide,
// is scaled by 1.05 x (a / r when a > r, else r / a), a the screen's height over its width and
// r = 13 / 6. The size is worked out when shown and again three frames after focus returns.
class UIBackground : public engine::Behaviour {
public:
    static constexpr float kPictureRatio = 2.1666667f;
    static constexpr int kFocusFrames = 3;
    // Drawn below everything of the field (whose own backdrop lets it show through).
    static constexpr int kSortingOrder = -200;

    static float Scale(float screenWidth, float screenHeight);
    // Shows the selected background and sizes it for the screen.
    void Refresh();
    void Resize();
    int shownBackground() const { return m_shown; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Adds the view to the game scene in `tree` (behind its field).
    static UIBackground* Attach(engine::SceneTree& tree);

private:
    engine::SpriteRenderer* Sprite() const;

    engine::Event::Token m_bgToken = 0;
    engine::Event::Token m_focusToken = 0;
    int m_resizeIn = -1;  // frames to the resize after focus; -1: none due
    int m_shown = 0;
};
