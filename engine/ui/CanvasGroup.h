#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Opacity and touch handling for a whole subtree. Alphas of nested groups multiply. An element
// catches touches only when every group above it blocks touches and is interactable; otherwise the
// touch goes on to what is below.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Opacity, interactable and touch-blocking in one call (the usual way groups are switched).
    void Set(float a, bool isInteractable, bool isBlocking) {
        alpha = a;
        interactable = isInteractable;
        blocksRaycasts = isBlocking;
    }
};

}  // namespace engine::ui
