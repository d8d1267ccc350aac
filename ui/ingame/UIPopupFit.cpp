/*
 * Shrinks a popup's node until its content fits the safe area, checking every frame but rescaling
 * only when the available size has changed.
 */
#include "ui/ingame/UIPopupFit.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "ui/SafeArea.h"

#include <algorithm>

namespace eui = engine::ui;
using engine::Vector2;

// The tighter axis decides: 690 x 1450 in 750 x 1333 with margin 24 gives min(702 / 690, 1285 /
// 1450), about 0.89. Empty content keeps scale 1.
float UIPopupFit::FitScale(Vector2 content, Vector2 available, float margin) {
    if (content.x <= 0.0f || content.y <= 0.0f) {
        return 1.0f;
    }
    const float sx = (available.x - 2.0f * margin) / content.x;
    const float sy = (available.y - 2.0f * margin) / content.y;
    return std::clamp(std::min(sx, sy), 0.1f, 1.0f);
}

void UIPopupFit::OnEnable() {
    // Forgetting the last size makes Apply set the scale again after a re-enable.
    m_lastAvailable = {};
    Apply();
}

void UIPopupFit::Update() {
    Apply();  // the window can change size while the popup is up
}

void UIPopupFit::Apply() {
    const float scale = eui::Canvas::Scale();
    if (scale <= 0.0f) {
        return;
    }
    const SafeAreaRect safe = ScreenSafeArea::GetSafeArea();
    const Vector2 available{safe.width / scale, safe.height / scale};
    if (available == m_lastAvailable) {
        return;
    }
    m_lastAvailable = available;
    const float s = FitScale(m_contentSize, available, m_margin);
    node()->SetLocalScale({s, s, 1.0f});
}
