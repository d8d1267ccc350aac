/*
 * Ties a graphic to its node's rect, so the default pointer hit test is a local-space containment
 * check.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    return RectOf(node());
}

bool Graphic::Raycast(Vector2 local) const {
    return rectTransform()->rect().Contains(local);
}

void Graphic::Awake() {
    RectOf(node());
}

}  // namespace engine::ui
