#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// An axis-aligned rectangle in screen pixels (origin top left, y down).
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    ScreenRect Intersect(const ScreenRect& o) const;
    constexpr bool operator==(const ScreenRect&) const = default;
};

// CPU pixels, 8-bit RGBA (non-premultiplied), rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel at (x, y); transparent black outside the bitmap.
    Color At(int x, int y) const;
    // Writes the bitmap as a PNG; false (with a log line) on failure.
    bool SavePng(const std::filesystem::path& file) const;
};

// A picture on the device. Textures are made by the device and owned by whoever asked for them
// (the texture cache, the text cache); they stay valid while a shared_ptr holds them.
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Pixels of the stored picture.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Size in the picture's own units: SVG user units for vector art, pixels for PNG. UI code uses
    // it as the native size, independent of the density the picture was rasterised at.
    Vector2 sourceSize() const { return m_sourceSize; }

protected:
    Texture(int width, int height, Vector2 sourceSize)
        : m_width(width), m_height(height), m_sourceSize(sourceSize) {}

private:
    int m_width;
    int m_height;
    Vector2 m_sourceSize;
};

// A corner of a triangle: screen position in pixels, texture coordinate (0..1) and colour (which
// multiplies the texture).
struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

enum class BlendMode { Alpha, Additive };

// The low-level 2D drawing surface every renderer (world sprites, UI) draws through. All positions
// are screen pixels, origin top left, y down. Draws are clipped to the current clip rectangle.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Drawable size in pixels.
    virtual Vector2 ScreenSize() const = 0;
    // Pixels per window point (1 offscreen).
    virtual float PixelDensity() const = 0;
    // False for the null device, which draws nothing (no pixels to read back).
    virtual bool HasPixels() const = 0;

    // Starts a frame: resets the clip stack and fills the target with the colour.
    virtual void BeginFrame(Color clear) = 0;
    // Shows the frame (window) or keeps it for read-back (offscreen).
    virtual void EndFrame() = 0;

    // Makes a texture from CPU pixels; null when the device cannot (the null device still returns a
    // texture that knows its size, so layout works the same headless).
    virtual std::shared_ptr<Texture> CreateTexture(const Bitmap& bitmap, Vector2 sourceSize) = 0;

    // Triangles: indices into `vertices`, three per triangle. `texture` may be null (flat colour).
    virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;

    // A textured (or, with a null texture, flat) quad. Corners and UVs go around the quad in order
    // (top left, top right, bottom right, bottom left for an upright picture), so rotated and
    // flipped quads are just other corner orders.
    void DrawQuad(const Texture* texture, const std::array<Vector2, 4>& corners,
                  const std::array<Vector2, 4>& uvs, Color color);
    // The whole texture stretched over an upright rectangle.
    void DrawTexture(const Texture* texture, const ScreenRect& rect, Color color = Color::White());
    void FillRect(const ScreenRect& rect, Color color);
    // A filled simple polygon (convex or not, either winding), by ear clipping.
    void FillPolygon(std::span<const Vector2> points, Color color);
    // A thick polyline with mitred joins (bevelled where the mitre would be long).
    void DrawPolyline(std::span<const Vector2> points, float width, Color color, bool closed = false);

    virtual void SetBlendMode(BlendMode mode) = 0;
    virtual BlendMode blendMode() const = 0;

    // Clip rectangles nest: a pushed rectangle is intersected with the current one.
    void PushClip(const ScreenRect& rect);
    void PopClip();
    // The current clip (the whole screen when the stack is empty).
    ScreenRect CurrentClip() const;
    int clipDepth() const { return static_cast<int>(m_clips.size()); }

    // The last finished frame's pixels: always kept offscreen; a window device keeps them only while
    // capturing is on (reading back costs a copy per frame). An empty bitmap otherwise.
    virtual Bitmap ReadPixels() = 0;
    virtual void SetCaptureFrames(bool on) { (void)on; }

protected:
    virtual void ApplyClip(const ScreenRect* rect) = 0;
    void ResetClips();

private:
    std::vector<ScreenRect> m_clips;
    std::vector<Vertex> m_scratchVertices;
    std::vector<int> m_scratchIndices;
    std::vector<Vector2> m_scratchPoints;
};

// A device that draws nothing and reports a fixed size (tests, headless runs without pictures).
std::unique_ptr<RenderDevice> CreateNullRenderDevice(int width, int height);
// A software renderer drawing into memory: headless screenshots without any display.
std::unique_ptr<RenderDevice> CreateOffscreenRenderDevice(int width, int height);

}  // namespace engine
