#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

class Camera;

// Keeps the field's width on screen: screens up to 19.5:9 show `defaultOrthographicSize` above and
// below the centre; taller screens show more height. Applied when activated, when the drawing
// surface changes size, and three frames after the application gets its focus back.
class CameraRate : public Behaviour {
public:
    float defaultScreenRate = 2.1666667f;  // height : width
    float defaultOrthographicSize = 7.8f;  // half the visible height, world units

    // The size for a screen of this many pixels.
    static float OrthographicSizeFor(int screenWidth, int screenHeight, float defaultScreenRate = 2.1666667f,
                                     float defaultOrthographicSize = 7.8f);
    // Sets the camera on this node from the current Screen size.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Event::Token m_focusToken = 0;
    Event::Token m_resizeToken = 0;
    long long m_applyAtFrame = -1;  // frame count at which the pending re-apply runs
};

}  // namespace engine
