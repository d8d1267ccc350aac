/*
 * Fits the node's camera to the screen's shape by raising its orthographic size on tall screens. A
 * resize applies at once, while a focus gain only records a frame number that LateUpdate waits
 * for. OnEnable and OnDisable pair the event subscriptions.
 */
#include "engine/render/CameraRate.h"

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

float CameraRate::OrthographicSizeFor(int w, int h, float rate, float size) {
    if (w <= 0 || h <= 0 || rate <= 0.0f) {
        return size;
    }
    const float ratio = static_cast<float>(h) / static_cast<float>(w);
    // A 1000 by 2600 screen has ratio 2.6, and 2.6 / 2.1666667 = 1.2 turns 7.8 into 9.36. Wider
    // screens stop at a factor of 1.
    return size * std::max(1.0f, ratio / rate);
}

void CameraRate::Apply() {
    if (Camera* cam = node()->GetBehaviour<Camera>()) {
        cam->orthographicSize = OrthographicSizeFor(Screen::width(), Screen::height(), defaultScreenRate,
                                                    defaultOrthographicSize);
    }
}

void CameraRate::OnEnable() {
    Apply();
    Platform& p = Platform::Instance();
    // Surfaces report a stale size for a moment after focus returns, hence the wait.
    m_focusToken = p.onFocusGained.Add([this] { m_applyAtFrame = Time::frameCount() + 3; });
    m_resizeToken = p.onResized.Add([this] { Apply(); });
}

void CameraRate::OnDisable() {
    Platform& p = Platform::Instance();
    p.onFocusGained.Remove(m_focusToken);
    p.onResized.Remove(m_resizeToken);
    m_applyAtFrame = -1;
}

void CameraRate::LateUpdate() {
    if (m_applyAtFrame >= 0 && Time::frameCount() >= m_applyAtFrame) {
        // Cleared before applying, so one focus gain causes one re-apply.
        m_applyAtFrame = -1;
        Apply();
    }
}

}  // namespace engine
