#pragma once

#include "engine/render/RenderDevice.h"

#include <SDL.h>

namespace engine::detail {

// RGBA copy of any SDL surface (empty bitmap on failure). Engine-internal.
Bitmap SurfaceToBitmap(SDL_Surface* surface);

}  // namespace engine::detail
