#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui {

// A picture (by resource path) or, with no picture, a flat colour over the node's rect, tinted by
// `color`. Sliced images keep their borders at their native size and stretch the middle.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };
    // 9-slice borders in the picture's own units (which are canvas units when drawn).
    struct Border {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };

    // Resource path ("UI/popup_panel"); empty draws a flat colour.
    std::string sprite;
    Type type = Type::Simple;
    Border border;
    // Part of the picture to draw (0..1, origin at its top left).
    Vector2 uvMin{0.0f, 0.0f};
    Vector2 uvMax{1.0f, 1.0f};
    // Simple images only: fit the picture inside the rect keeping its aspect.
    bool preserveAspect = false;

    void SetSprite(std::string path) { sprite = std::move(path); }
    void SetSliced(Border b) {
        type = Type::Sliced;
        border = b;
    }
    // Size of the picture in its own units (zero when missing or without a picture).
    Vector2 NativeSize() const;
    // Sizes the rect to the picture's native size.
    void SetNativeSize();

    void Draw(UiDrawContext& context, const Affine& world, float alpha) override;
};

}  // namespace engine::ui
