/*
 * Fits a panel to the safe area once, leaving its anchors alone when the area starts at y 0.
 */
#include "ui/DGSafeAreaUI.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "ui/SafeArea.h"

void DGSafeAreaUI::Start() {
    const SafeAreaRect area = ScreenSafeArea::GetSafeArea();
    if (area.y == 0.0f) {
        return;
    }
    if (auto* rect = node()->GetBehaviour<engine::ui::RectTransform>()) {
        SafeArea::ApplySafeArea(*rect, area);
    }
}
