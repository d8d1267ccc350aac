/*
 * Draws through an SDL_Renderer, either for a window or into an offscreen surface. A frame runs
 * from BeginFrame, which resets clip and blend state and clears, through DrawTriangles to
 * EndFrame, which presents or flushes. A viewport, when set, limits drawing to part of the output
 * and becomes the reported screen size. Textures share an alive flag with the device, because
 * callers may hold them longer than it lives.
 */
#include "engine/render/detail/SdlRenderDevice.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int w, int h, Vector2 sourceSize, std::weak_ptr<bool> deviceAlive)
        : Texture(w, h, sourceSize), m_texture(texture), m_deviceAlive(std::move(deviceAlive)) {}
    ~SdlTexture() override {
        // Destroying the renderer frees its textures too, so one that outlives the device must not
        // free its handle again. The lock fails once the device is gone, and the flag covers the
        // time while it is being destroyed.
        auto alive = m_deviceAlive.lock();
        if (alive && *alive) {
            SDL_DestroyTexture(m_texture);
        }
    }
    SDL_Texture* texture() const { return m_texture; }

private:
    SDL_Texture* m_texture;
    std::weak_ptr<bool> m_deviceAlive;
};

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_BlendMode ToSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* offscreen)
    : m_renderer(renderer), m_window(window), m_offscreen(offscreen), m_alive(std::make_shared<bool>(true)) {}

SdlRenderDevice::~SdlRenderDevice() {
    *m_alive = false;
    // After SDL_Quit a window's renderer is already gone with its window.
    if (!m_window || SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DestroyRenderer(m_renderer);
    }
    // Freed after the renderer, which draws into this surface.
    if (m_offscreen) {
        SDL_FreeSurface(m_offscreen);
    }
}

void SdlRenderDevice::SetViewport(const SDL_Rect& viewport) {
    m_viewport = viewport;
    // An empty viewport means the whole output.
    SDL_RenderSetViewport(m_renderer, viewport.w > 0 && viewport.h > 0 ? &m_viewport : nullptr);
}

Vector2 SdlRenderDevice::ScreenSize() const {
    if (m_viewport.w > 0 && m_viewport.h > 0) {
        return {static_cast<float>(m_viewport.w), static_cast<float>(m_viewport.h)};
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) {
        return {};
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlRenderDevice::PixelDensity() const {
    if (!m_window) {
        return 1.0f;
    }
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
    // An output 1600 pixels wide for a window 800 units wide gives 2.
    return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

void SdlRenderDevice::BeginFrame(Color clear) {
    ResetClips();
    m_blend = BlendMode::Alpha;
    // Without blending, a translucent clear colour replaces the old pixels instead of mixing with
    // them.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    if (m_viewport.w > 0 && m_viewport.h > 0) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);  // the bars beside the game
        // SDL_RenderClear ignores the viewport and paints the whole output, so the game's own area
        // is then filled as a rectangle, which does respect it.
        SDL_RenderClear(m_renderer);
        SDL_SetRenderDrawColor(m_renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                               ToByte(clear.a));
        SDL_RenderFillRect(m_renderer, nullptr);
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(m_renderer);
}

void SdlRenderDevice::EndFrame() {
    if (m_offscreen) {
        // SDL batches draw calls; the flush makes them reach the surface before it is read.
        SDL_RenderFlush(m_renderer);
        return;
    }
    if (m_capture) {
        m_captured = ReadBack();  // the back buffer is undefined after present
    }
    SDL_RenderPresent(m_renderer);
}

std::shared_ptr<Texture> SdlRenderDevice::CreateTexture(const Bitmap& bitmap, Vector2 sourceSize) {
    if (bitmap.empty()) {
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         bitmap.width, bitmap.height);
    if (!tex) {
        Log::Error(std::string("render: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    // The pitch is in bytes: four per pixel, with no padding between rows.
    SDL_UpdateTexture(tex, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(tex, bitmap.width, bitmap.height, sourceSize, m_alive);
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (m_clipEmpty || vertices.empty() || indices.size() < 3) {
        return;
    }
    // A member buffer, so its memory is reused from one draw to the next.
    m_vertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        m_vertices[i] =
            SDL_Vertex{{v.position.x, v.position.y},
                       {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                       {v.uv.x, v.uv.y}};
    }
    SDL_Texture* tex = nullptr;
    if (texture) {
        // The cast is unchecked: the texture must come from an SdlRenderDevice, and from this one,
        // since SDL textures belong to their renderer.
        tex = static_cast<const SdlTexture*>(texture)->texture();
        // SDL keeps the blend mode on the texture, or on the renderer for untextured shapes, so it
        // is set for each draw.
        SDL_SetTextureBlendMode(tex, ToSdl(m_blend));
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, ToSdl(m_blend));
    }
    // Drops an incomplete last triangle: 8 indices draw 6.
    const int count = static_cast<int>(indices.size() / 3 * 3);
    if (SDL_RenderGeometry(m_renderer, tex, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           indices.data(), count) != 0) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::Warning(std::string("render: geometry refused: ") + SDL_GetError());
        }
    }
}

void SdlRenderDevice::ApplyClip(const ScreenRect* rect) {
    if (!rect) {
        m_clipEmpty = false;
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // Rounds outwards so partly covered pixels stay visible: x 10.3 with width 5.2 ends at 15.5
    // and clips to 10 up to 16.
    const int x0 = static_cast<int>(std::floor(rect->x));
    const int y0 = static_cast<int>(std::floor(rect->y));
    const int x1 = static_cast<int>(std::ceil(rect->xMax()));
    const int y1 = static_cast<int>(std::ceil(rect->yMax()));
    // Rounding can widen an empty rectangle to a pixel: x 10.5 with width 0 becomes 10 up to 11.
    // The flag makes DrawTriangles skip such clips altogether.
    m_clipEmpty = rect->w <= 0.0f || rect->h <= 0.0f;
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(m_renderer, &r);
}

Bitmap SdlRenderDevice::ReadBack() {
    Bitmap b;
    const Vector2 size = ScreenSize();
    b.width = static_cast<int>(size.x);
    b.height = static_cast<int>(size.y);
    if (b.empty()) {
        return {};
    }
    b.pixels.resize(static_cast<std::size_t>(b.width) * b.height * 4);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // A null rectangle reads the current viewport, which matches the ScreenSize used for the
    // buffer.
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, b.pixels.data(), b.width * 4) !=
        0) {
        Log::Error(std::string("render: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return b;
}

Bitmap SdlRenderDevice::ReadPixels() {
    // Offscreen reads the surface as it is now; a window returns the copy EndFrame took while
    // m_capture was on.
    return m_offscreen ? ReadBack() : m_captured;
}

}  // namespace engine::detail
