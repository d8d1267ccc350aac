#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class FrameLoop;
class RenderDevice;
class SceneTree;
class WorldClip;
class WorldRenderer;

// Draws one frame: clears, draws the world seen by the main camera (sprites, text labels, lines,
// polygons by sorting order, then z, then tree order; the enabled ones come from the renderers'
// own list, not from a walk of the tree), then the UI passes (RenderHooks), and
// finishes the frame on the device. While it lives it is the current renderer and the texture and
// text caches draw on its device.
class Renderer {
public:
    explicit Renderer(RenderDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Current();
    RenderDevice& device() const { return m_device; }

    // Adds the frame's render hook to the loop.
    void Attach(FrameLoop& loop, SceneTree& tree);
    void RenderFrame(SceneTree& tree);
    // World drawing only (no clear, no UI, no present): tests and tools.
    void DrawWorld(SceneTree& tree);

    // Used when there is no camera.
    Color clearColor = Color::FromHex(0x14162B);
    // Vector art is drawn for a screen this many pixels wide and rasterised at screen width / this;
    // 0 leaves the texture cache's raster scale alone.
    float referenceWidth = 750.0f;
    int framesRendered() const { return m_frames; }

private:
    struct Item {
        WorldRenderer* renderer;
        float z;
        const WorldClip* clip;
        std::int64_t order;  // tree order
    };
    void SyncScreen();

    RenderDevice& m_device;
    Renderer* m_previous = nullptr;
    int m_frames = 0;
    std::vector<Item> m_items;
    std::vector<WorldClip*> m_clips;
};

}  // namespace engine
