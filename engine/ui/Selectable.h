#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

#include <string>
#include <string_view>

namespace engine::ui {

// Base of the pressable controls (Button, Toggle): press feedback, the interactable switch and the
// click sound. Its node needs a graphic that catches touches (itself or a child's).
class Selectable : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    // The node shrinks to this fraction of its scale while pressed; 1 turns the feedback off.
    float pressedScale = 0.95f;
    // Cue played on each click through the sound of the control's canvas; empty plays nothing.
    std::string clickSound = "button";

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return m_pressed; }

    // Presses as a click would (the keyboard focus, tools); ignored when not interactable.
    void Press();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;

protected:
    // Plays `cue` through the canvas this control is on (silent without one, or for an empty cue).
    void PlaySound(std::string_view cue) const;

    // A click released inside while interactable, after the sound.
    virtual void OnClick() = 0;

private:
    void Release();

    bool m_pressed = false;
    Vector3 m_restScale{1, 1, 1};
};

}  // namespace engine::ui
