#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"

namespace engine::ui {
namespace {
Selectable::SoundHook& Hook() {
    static Selectable::SoundHook hook;
    return hook;
}
}  // namespace

void Selectable::SetSoundHook(SoundHook hook) {
    Hook() = std::move(hook);
}

void Selectable::PlaySound(std::string_view effectName) {
    if (!effectName.empty() && Hook()) {
        Hook()(effectName);
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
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
