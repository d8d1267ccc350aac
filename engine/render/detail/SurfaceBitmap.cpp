/*
 * Converts a surface to tightly packed RGBA bytes through a temporary surface that it frees again;
 * the caller keeps ownership of the one passed in.
 */
#include "engine/render/detail/SurfaceBitmap.h"

#include <cstring>

namespace engine::detail {

Bitmap SurfaceToBitmap(SDL_Surface* surface) {
    if (!surface) {
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return {};
    }
    Bitmap b;
    b.width = rgba->w;
    b.height = rgba->h;
    b.pixels.resize(static_cast<std::size_t>(b.width) * b.height * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because pitch can exceed width * 4, while the bitmap has no
    // padding.
    for (int y = 0; y < b.height; ++y) {
        std::memcpy(
            &b.pixels[static_cast<std::size_t>(y) * b.width * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(b.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return b;
}

}  // namespace engine::detail
