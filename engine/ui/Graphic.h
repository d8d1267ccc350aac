#pragma once

#include "engine/core/Affine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

class RectTransform;

// Base of everything the UI pass draws on a rect (images, texts, particles). A graphic with
// `raycastTarget` on catches pointer events over its rect (even when fully transparent, so a clear
// backdrop still blocks what is below).
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetAlpha(float a) { color.a = a; }
    float alpha() const { return color.a; }
    RectTransform* rectTransform() const;

    // Draws with the node's world transform; `alpha` is the product of the enclosing groups' alphas.
    virtual void Draw(UiDrawContext& context, const Affine& world, float alpha) {
        (void)context;
        (void)world;
        (void)alpha;
    }
    // Whether a point in the node's local space catches the pointer (the rect by default).
    virtual bool Raycast(Vector2 local) const;

    void Awake() override;
};

}  // namespace engine::ui
