/*
 * Holds the parts of drawing that do not depend on a backend, plus bitmap reading and PNG saving.
 * Quads, rectangles, polygons and lines are all reduced to DrawTriangles, with a null texture for
 * plain fills. Clips form a stack whose top is sent to the backend through ApplyClip after each
 * change.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/platform/detail/SdlRuntime.h"
#include "engine/render/Geometry.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine {

ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
    const float x0 = std::max(x, o.x);
    const float y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax());
    const float y1 = std::min(yMax(), o.yMax());
    // Rectangles that do not overlap give a zero size, not a negative one: x spans 0 to 10 and 20
    // to 30 give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Color Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return Color::Clear();
    }
    // Rows are packed with four bytes per pixel: x = 2, y = 1 in a bitmap 10 wide starts at byte
    // (10 + 2) * 4 = 48.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    detail::QuitSdlAtExit();
    if (empty() || pixels.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error("screenshot: no pixels to write to " + file.string());
        return false;
    }
    // SDL uses these pixels in place and does not copy them, so the surface must not outlive the
    // bitmap. Freeing it later leaves the pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error("screenshot: cannot write " + file.string() + ": " + IMG_GetError());
    }
    return ok;
}

void RenderDevice::DrawQuad(const Texture* texture, const std::array<Vector2, 4>& corners,
                            const std::array<Vector2, 4>& uvs, Color color) {
    const Vertex v[4] = {{corners[0], uvs[0], color},
                         {corners[1], uvs[1], color},
                         {corners[2], uvs[2], color},
                         {corners[3], uvs[3], color}};
    // The two triangles share the diagonal from corner 0 to corner 2, so corners must be given in
    // order around the quad.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, v, kIndices);
}

void RenderDevice::DrawTexture(const Texture* texture, const ScreenRect& r, Color color) {
    DrawQuad(texture, {Vector2{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}},
             {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, color);
}

void RenderDevice::FillRect(const ScreenRect& rect, Color color) {
    DrawTexture(nullptr, rect, color);
}

void RenderDevice::FillPolygon(std::span<const Vector2> points, Color color) {
    // The scratch vectors are shared with DrawPolyline and keep their capacity between calls. They
    // must be cleared first, because the geometry functions append.
    m_scratchIndices.clear();
    TriangulatePolygon(points, m_scratchIndices);
    if (m_scratchIndices.empty()) {
        return;
    }
    m_scratchVertices.clear();
    for (Vector2 p : points) {
        m_scratchVertices.push_back({p, {}, color});
    }
    DrawTriangles(nullptr, m_scratchVertices, m_scratchIndices);
}

void RenderDevice::DrawPolyline(std::span<const Vector2> points, float width, Color color, bool closed) {
    m_scratchPoints.clear();
    m_scratchIndices.clear();
    BuildPolyline(points, width, closed, m_scratchPoints, m_scratchIndices);
    // Too few points or a width of zero or less leaves no indices, and nothing is drawn.
    if (m_scratchIndices.empty()) {
        return;
    }
    m_scratchVertices.clear();
    for (Vector2 p : m_scratchPoints) {
        m_scratchVertices.push_back({p, {}, color});
    }
    DrawTriangles(nullptr, m_scratchVertices, m_scratchIndices);
}

void RenderDevice::PushClip(const ScreenRect& rect) {
    // Each entry is already cut to the one below it, and the first to the whole screen. A nested
    // clip can therefore only shrink, and PopClip restores the outer one by dropping the top.
    m_clips.push_back(m_clips.empty() ? rect.Intersect(CurrentClip()) : rect.Intersect(m_clips.back()));
    ApplyClip(&m_clips.back());
}

void RenderDevice::PopClip() {
    if (m_clips.empty()) {
        Log::Warning("render: PopClip without a PushClip");
        return;
    }
    m_clips.pop_back();
    // Null tells the backend that no clip is left.
    ApplyClip(m_clips.empty() ? nullptr : &m_clips.back());
}

ScreenRect RenderDevice::CurrentClip() const {
    if (!m_clips.empty()) {
        return m_clips.back();
    }
    const Vector2 size = ScreenSize();
    return {0, 0, size.x, size.y};
}

void RenderDevice::ResetClips() {
    m_clips.clear();
    ApplyClip(nullptr);
}

}  // namespace engine
