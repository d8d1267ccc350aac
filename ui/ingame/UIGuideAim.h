#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

class GameBallManager;

// The aiming hand of the first level: it sweeps left to right above the launch point and the aim
// line follows it (guide mode), then fades out growing, and sweeps again until the first touch.
class UIGuideAim : public engine::Behaviour {
public:
    static constexpr float kSweepTime = 1.0f;
    static constexpr float kFadeTime = 1.0f;
    static constexpr float kAboveLaunch = 400.0f;  // canvas units from the launch point to the view

    engine::Ref<engine::Node> m_hand;
    engine::Ref<GameBallManager> m_ballManager;
    engine::Ref<engine::Camera> m_camera;

    // The sweep's height and the fade's curve, 0..1 over 0..1.
    static float HeightCurve(float v);
    static float FadeCurve(float v);

    void OnEnable() override;
    void Update() override;

private:
    void PlaceAtLaunch();
    void Sweep(float v);
    void Fade(float v);

    float m_elapsed = 0.0f;
};
