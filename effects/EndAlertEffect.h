#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"

#include <vector>

namespace engine {
class SoundCues;
class SpriteRenderer;
}  // namespace engine

// The danger line above the bottom row, shown while bricks stand one row above it. Switched on, it
// lays one alert picture over each column (under a root scaled by 11 / mapX like the field), plays
// "warning" twice 0.3 s apart and pulses every picture between opaque and clear white (0.5 s a
// round trip) until it is switched off. Parts: "Root", "Root/Area" and the "Root/Alert<i>" pictures
// (more are made when a field is wider than the template's).
class EndAlertEffect : public engine::Behaviour {
public:
    // Where its sounds go; the effect manager (or the scene) hands on its own. Null: silent.
    engine::SoundCues* m_sound = nullptr;

    static constexpr float kWarningGap = 0.3f;  // seconds between the two warnings
    static constexpr float kPulseTime = 0.5f;   // seconds, opaque → clear → opaque

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Switches the alert on or off (the round does this at every check).
    void SetAlert(bool isOn);

    bool isOn() const;
    int shownAlerts() const;
    engine::Color pulseColor() const { return m_color; }

private:
    void Layout();
    void ApplyColor(engine::Color color);
    engine::Routine Warn();

    engine::Node* m_root = nullptr;
    engine::SpriteRenderer* m_area = nullptr;
    std::vector<engine::SpriteRenderer*> m_alerts;
    engine::Color m_color = engine::Color::White();
};
