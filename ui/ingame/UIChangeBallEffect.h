#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

// A small showcase of the ball skins: every few seconds the next ball rolls in and takes the
// place of the one shown.
class UIChangeBallEffect : public engine::Behaviour {
public:
    static constexpr float kChangeTime = 0.4f;  // the roll-in
    static constexpr float kHoldTime = 3.0f;
    static constexpr float kIconHeight = 45.0f;

    engine::Ref<engine::ui::Image> m_imgMain;
    engine::Ref<engine::ui::Image> m_imgIncoming;

    // The ball after `index` in the table (the first one after the last).
    static int NextBallIndex(int index);

    void OnEnable() override;
    void Update() override;
    int ballIndex() const { return m_index; }

private:
    void ShowIcon(engine::ui::Image& image, int index);

    int m_index = 0;
    int m_next = 0;
    float m_elapsed = 0.0f;
};
