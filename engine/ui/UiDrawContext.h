#pragma once

#include "engine/core/Affine.h"
#include "engine/core/Math.h"

namespace engine {
class RenderDevice;
class TextureCache;
class TextCache;
}  // namespace engine

namespace engine::ui {

// What a UI element draws with during the UI pass.
struct UiDrawContext {
    RenderDevice& device;
    TextureCache& textures;
    TextCache& text;
    float screenHeight = 0.0f;
    // Screen pixels per canvas unit of the canvas being drawn.
    float canvasScale = 1.0f;

    // Canvas world point (pixels, y up) to screen pixels (y down).
    Vector2 ToScreen(const Affine& world, Vector2 local) const {
        Vector3 w = world.Apply(Vector3{local.x, local.y, 0.0f});
        return {w.x, screenHeight - w.y};
    }
};

}  // namespace engine::ui
