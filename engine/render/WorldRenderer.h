#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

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
// A renderer is on the drawing list from OnEnable to OnDisable, so the renderer never looks for
// them in the tree; subclasses cannot take those two over.
class WorldRenderer : public Behaviour {
public:
    WorldRenderer() = default;
    ~WorldRenderer() override;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    int sortingOrder = 0;

    virtual void Draw(const WorldView& view) = 0;

    void OnEnable() final;
    void OnDisable() final;

    // Every enabled renderer of every tree, in no particular order.
    static const std::vector<WorldRenderer*>& Enabled();

private:
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    std::size_t m_listed = kNotListed;  // index in Enabled()
};

}  // namespace engine
