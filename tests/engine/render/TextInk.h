#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/render/TextCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace text_test {

// Which pixel columns of a rendered text hold ink (any channel brighter than 0.3 on black).
inline std::vector<bool> InkColumns(engine::RenderDevice& device, const engine::TextImage& img) {
    device.BeginFrame(engine::Color::Black());
    device.DrawTexture(img.texture.get(), {0, 0, img.size.x, img.size.y});
    device.EndFrame();
    const engine::Bitmap b = device.ReadPixels();
    std::vector<bool> ink(static_cast<std::size_t>(img.size.x), false);
    for (int x = 0; x < static_cast<int>(img.size.x); ++x) {
        for (int y = 0; y < static_cast<int>(img.size.y) && !ink[x]; ++y) {
            const engine::Color c = b.At(x, y);
            ink[x] = std::max({c.r, c.g, c.b}) > 0.3f;
        }
    }
    return ink;
}

}  // namespace text_test
