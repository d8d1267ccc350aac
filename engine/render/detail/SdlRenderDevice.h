#pragma once

#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine::detail {

// The SDL renderer behind both the window (hardware or software) and the offscreen surface.
// Engine-internal: this header exposes SDL types.
class SdlRenderDevice final : public RenderDevice {
public:
    // Takes ownership of the renderer and of the optional offscreen surface.
    SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* offscreen);
    ~SdlRenderDevice() override;

    Vector2 ScreenSize() const override;
    float PixelDensity() const override;
    bool HasPixels() const override { return true; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    std::shared_ptr<Texture> CreateTexture(const Bitmap& bitmap, Vector2 sourceSize) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void SetBlendMode(BlendMode mode) override { m_blend = mode; }
    BlendMode blendMode() const override { return m_blend; }
    Bitmap ReadPixels() override;
    void SetCaptureFrames(bool on) override { m_capture = on; }

    SDL_Renderer* renderer() const { return m_renderer; }
    // Draw into this part of the output only (pillarboxing a portrait game on a wide window);
    // a zero-sized rectangle uses the whole output.
    void SetViewport(const SDL_Rect& viewport);
    const SDL_Rect& viewport() const { return m_viewport; }

protected:
    void ApplyClip(const ScreenRect* rect) override;

private:
    Bitmap ReadBack();

    SDL_Renderer* m_renderer;
    SDL_Window* m_window;
    SDL_Surface* m_offscreen;
    std::shared_ptr<bool> m_alive;  // textures check it: the renderer frees its textures with itself
    BlendMode m_blend = BlendMode::Alpha;
    bool m_clipEmpty = false;
    bool m_capture = false;
    Bitmap m_captured;
    SDL_Rect m_viewport{0, 0, 0, 0};
    std::vector<SDL_Vertex> m_vertices;
};

}  // namespace engine::detail
