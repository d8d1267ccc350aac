#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RenderDevice;
class TextureCache;
class TextCache;

// What a world renderer draws with: the device and the camera's world-to-screen mapping.
struct WorldView {
    RenderDevice& device;
    TextureCache& textures;
    TextCache& text;
    Vector2 screenSize;   // pixels
    Vector2 center;       // camera position, world units
    float pixelsPerUnit;  // screen pixels per world unit

    Vector2 ToScreen(Vector3 world) const {
        return {screenSize.x * 0.5f + (world.x - center.x) * pixelsPerUnit,
                screenSize.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
};

// Base of everything drawn in the world pass. The renderer draws active, enabled renderers by
// `sortingOrder` (low first), then by world z (far, i.e. larger z, first), then in tree order.
class WorldRenderer : public Behaviour {
public:
    int sortingOrder = 0;

    virtual void Draw(const WorldView& view) = 0;
};

}  // namespace engine
