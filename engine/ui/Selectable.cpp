/*
 * Turns pointer events into press feedback and clicks: a down shrinks the node, and an up or a
 * disable restores it through Release. Pointer clicks and Press both check interactability, play
 * the sound and then call OnClick.
 */
#include "engine/ui/Selectable.h"

#include "engine/audio/SoundCues.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
void Selectable::PlaySound(std::string_view cue) const {
    if (cue.empty()) {
        return;
    }
    if (const Canvas* canvas = CanvasOf(node()); canvas && canvas->sound) {
        canvas->sound->Play(cue);
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A second down while pressed must not pass, or the shrunken scale would be saved as the rest
    // scale and the control would stay small.
    if (!IsInteractable() || m_pressed) {
        return;
    }
    m_pressed = true;
    m_restScale = node()->localScale();
    node()->SetLocalScale({m_restScale.x * pressedScale, m_restScale.y * pressedScale, m_restScale.z});
}

void Selectable::OnPointerUp(const PointerEventData&) {
    Release();
}

void Selectable::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    PlaySound(clickSound);
    OnClick();
}

void Selectable::Press() {
    if (IsInteractable()) {
        PlaySound(clickSound);
        OnClick();
    }
}

void Selectable::OnDisable() {
    Release();
}

void Selectable::Release() {
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    node()->SetLocalScale(m_restScale);
}

}  // namespace engine::ui
