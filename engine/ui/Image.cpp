/*
 * Draws an image as one quad, or as a 3 by 3 grid when it is sliced and has a picture. Both paths
 * share the same start: the tint takes in the group alpha, the texture is fetched, and corners of
 * the local rect are mapped to the screen through the node's world transform.
 */
#include "engine/ui/Image.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>

namespace engine::ui {
namespace {

// Two stretch positions between the ends, with both borders shrunk alike when they do not fit.
std::array<float, 4> SlicePositions(float lo, float hi, float a, float b) {
    float span = hi - lo;
    // Borders 40 and 80 in a span of 60 give k = 0.5, so they shrink to 20 and 40 and the middle
    // collapses to nothing. A negative span counts as zero.
    if (a + b > span && a + b > 0.0f) {
        float k = std::max(0.0f, span) / (a + b);
        a *= k;
        b *= k;
    }
    return {lo, lo + a, hi - b, hi};
}

}  // namespace

Vector2 Image::NativeSize() const {
    if (sprite.empty()) {
        return {};
    }
    return TextureCache::Instance().SourceSize(sprite);
}

void Image::SetNativeSize() {
    Vector2 s = NativeSize();
    // Leaves the rect alone when there is no size to go by. Otherwise only the drawn part counts:
    // a 200 by 100 picture with u from 0 to 0.5 gives 100 by 100.
    if (s.x > 0 && s.y > 0) {
        rectTransform()->SetSize({s.x * (uvMax.x - uvMin.x), s.y * (uvMax.y - uvMin.y)});
    }
}

void Image::Draw(UiDrawContext& ctx, const Affine& world, float alpha) {
    Color tint = color;
    tint.a *= alpha;
    if (tint.a <= 0.0f) {
        return;
    }
    const Texture* texture = nullptr;
    Vector2 source;
    if (!sprite.empty()) {
        texture = ctx.textures.Get(sprite);
        if (!texture) {
            return;  // the cache reported the missing picture once
        }
        source = texture->sourceSize();
    }
    Rect r = rectTransform()->rect();

    if (type == Type::Sliced && texture && source.x > 0 && source.y > 0) {
        auto xs = SlicePositions(r.min.x, r.max.x, border.left, border.right);
        auto ys = SlicePositions(r.min.y, r.max.y, border.bottom, border.top);
        const float du = uvMax.x - uvMin.x, dv = uvMax.y - uvMin.y;
        // Texture cuts use the full border sizes, not the shrunk ones, so borders that do not fit
        // are squeezed rather than cropped. With the whole picture drawn, a left border of 16 in a
        // width of 64 cuts at u = 0.25.
        const std::array<float, 4> us = {uvMin.x, uvMin.x + border.left / source.x * du,
                                         uvMax.x - border.right / source.x * du, uvMax.x};
        // Local y grows up, texture v grows down.
        const std::array<float, 4> vs = {uvMax.y, uvMax.y - border.bottom / source.y * dv,
                                         uvMin.y + border.top / source.y * dv, uvMin.y};
        std::array<Vertex, 16> v;
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                v[j * 4 + i] = {ctx.ToScreen(world, {xs[i], ys[j]}), {us[i], vs[j]}, tint};
            }
        }
        static constexpr auto kIndices = [] {
            std::array<int, 54> idx{};
            int n = 0;
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    int a = j * 4 + i;
                    // Vertices are numbered row by row, 4 to a row, so cell 0 is the triangles 0,
                    // 1, 5 and 0, 5, 4.
                    int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
                    for (int q : quad) {
                        idx[n++] = q;
                    }
                }
            }
            return idx;
        }();
        ctx.device.DrawTriangles(texture, v, kIndices);
        return;
    }

    if (preserveAspect && texture && source.x > 0 && source.y > 0) {
        Vector2 s = r.size();
        float aspect = (source.x * (uvMax.x - uvMin.x)) / (source.y * (uvMax.y - uvMin.y));
        // A rect wider than the picture is limited by its height, otherwise by its width: aspect 1
        // in 200 by 100 gives 100 by 100.
        Vector2 fit =
            s.x / std::max(s.y, 1e-6f) > aspect ? Vector2{s.y * aspect, s.y} : Vector2{s.x, s.x / aspect};
        Vector2 c = r.center();
        r = {c - fit * 0.5f, c + fit * 0.5f};
    }
    ctx.device.DrawQuad(texture,
                        {ctx.ToScreen(world, {r.min.x, r.max.y}), ctx.ToScreen(world, r.max),
                         ctx.ToScreen(world, {r.max.x, r.min.y}), ctx.ToScreen(world, r.min)},
                        {uvMin, Vector2{uvMax.x, uvMin.y}, uvMax, Vector2{uvMin.x, uvMax.y}}, tint);
}

}  // namespace engine::ui
