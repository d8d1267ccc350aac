#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

#include <functional>

namespace engine::ui {
class RectTransform;
}

// A safe-area rectangle in screen pixels, origin at the bottom left (y up), as the anchors use it.
struct SafeAreaRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const SafeAreaRect&) const = default;
};

// The device's safe area: the whole drawing surface on the desktop; a platform that knows its
// insets (notches, rounded corners) installs a source.
class ScreenSafeArea {
public:
    static SafeAreaRect GetSafeArea();
    // Empty restores the whole surface.
    static void SetSource(std::function<SafeAreaRect()> source);
};

// Keeps its panel inside the safe area: the panel's anchors become the safe area's share of the
// screen. Refreshed when the view is made, when the surface changes size, and three frames after
// the application regains focus.
class SafeArea : public engine::Behaviour {
public:
    static constexpr int kFocusRefreshFrames = 3;

    engine::Ref<engine::ui::RectTransform> Panel;
    SafeAreaRect LastSafeArea;

    void Refresh();
    // The anchors a safe area gives on a screen of that size.
    static void ApplySafeArea(engine::ui::RectTransform& panel, const SafeAreaRect& area);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RefreshLater();

    engine::Event::Token m_focusToken = 0;
    engine::Event::Token m_resizeToken = 0;
};
