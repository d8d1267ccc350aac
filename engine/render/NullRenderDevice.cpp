/*
 * A render device that accepts drawing calls and produces no pixels, so drawing code can run
 * without a surface. It still keeps the state that callers read back: the size, the blend mode and
 * the clip stack in the base class.
 */
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

class NullTexture final : public Texture {
public:
    NullTexture(int w, int h, Vector2 source) : Texture(w, h, source) {}
};

class NullRenderDevice final : public RenderDevice {
public:
    NullRenderDevice(int w, int h) : m_size{static_cast<float>(w), static_cast<float>(h)} {}

    Vector2 ScreenSize() const override { return m_size; }
    float PixelDensity() const override { return 1.0f; }
    bool HasPixels() const override { return false; }
    // The base class keeps its clip stack even when nothing is drawn, so leftovers from the last
    // frame are dropped here.
    void BeginFrame(Color) override { ResetClips(); }
    void EndFrame() override {}
    std::shared_ptr<Texture> CreateTexture(const Bitmap& bitmap, Vector2 sourceSize) override {
        return bitmap.empty() ? nullptr
                              : std::make_shared<NullTexture>(bitmap.width, bitmap.height, sourceSize);
    }
    void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>) override {}
    void SetBlendMode(BlendMode mode) override { m_blend = mode; }
    BlendMode blendMode() const override { return m_blend; }
    Bitmap ReadPixels() override { return {}; }

protected:
    void ApplyClip(const ScreenRect*) override {}

private:
    Vector2 m_size;
    BlendMode m_blend = BlendMode::Alpha;
};

}  // namespace

std::unique_ptr<RenderDevice> CreateNullRenderDevice(int width, int height) {
    // Sizes below 1 become 1, so dividing by the screen's width or height cannot hit zero.
    return std::make_unique<NullRenderDevice>(width < 1 ? 1 : width, height < 1 ? 1 : height);
}

}  // namespace engine
