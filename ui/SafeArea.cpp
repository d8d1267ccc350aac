/*
 * Turns the device's safe area into panel anchors. ScreenSafeArea supplies the rectangle, and
 * Refresh passes it to ApplySafeArea when it differs from the last one. Awake does this once;
 * between OnEnable and OnDisable the platform's focus and resize events do it again.
 */
#include "ui/SafeArea.h"

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {
// A static inside the function is built on first use, so a source can be installed even during
// static initialisation.
std::function<SafeAreaRect()>& Source() {
    static std::function<SafeAreaRect()> source;
    return source;
}
}  // namespace

SafeAreaRect ScreenSafeArea::GetSafeArea() {
    if (const auto& source = Source()) {
        return source();
    }
    return SafeAreaRect{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                        static_cast<float>(engine::Screen::height())};
}

void ScreenSafeArea::SetSource(std::function<SafeAreaRect()> source) {
    Source() = std::move(source);
}

void SafeArea::Awake() {
    Panel = engine::ui::RectOf(node());
    Refresh();
}

void SafeArea::OnEnable() {
    engine::Platform& platform = engine::Platform::Instance();
    engine::Ref<SafeArea> self(this);
    m_focusToken = platform.onFocusGained.Add([self] {
        // The routine runs on this behaviour, so it is started only while the view is active and
        // enabled.
        if (SafeArea* s = self.Get(); s && s->isActiveAndEnabled()) {
            s->StartRoutine(s->RefreshLater());
        }
    });
    m_resizeToken = platform.onResized.Add([self] {
        if (SafeArea* s = self.Get()) {
            s->Refresh();
        }
    });
}

void SafeArea::OnDisable() {
    engine::Platform& platform = engine::Platform::Instance();
    platform.onFocusGained.Remove(m_focusToken);
    platform.onResized.Remove(m_resizeToken);
    m_focusToken = m_resizeToken = 0;
}

engine::Routine SafeArea::RefreshLater() {
    // The platform reports the new insets a little after the window is back.
    for (int k = 0; k < kFocusRefreshFrames; ++k) {
        co_await engine::NextFrame();
    }
    Refresh();
}

void SafeArea::Refresh() {
    const SafeAreaRect area = ScreenSafeArea::GetSafeArea();
    // LastSafeArea starts as all zeros, so the first real rectangle counts as a change and is
    // applied.
    if (area == LastSafeArea) {
        return;
    }
    LastSafeArea = area;
    if (engine::ui::RectTransform* panel = Panel.Get()) {
        ApplySafeArea(*panel, area);
    }
}

void SafeArea::ApplySafeArea(engine::ui::RectTransform& panel, const SafeAreaRect& area) {
    // At least 1, so a surface of zero size does not divide by zero.
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    // On a 1000 x 2000 screen the area {0, 100, 1000, 1800} gives anchors from (0, 0.05) to (1,
    // 0.95).
    panel.SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}
