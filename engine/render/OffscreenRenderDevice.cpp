/*
 * Makes a software SDL renderer that draws into a memory surface. If either step fails it logs the
 * reason and returns the null device at the same clamped size, so drawing code still has a device
 * to call.
 */
#include "engine/core/Log.h"
#include "engine/platform/detail/SdlRuntime.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

std::unique_ptr<RenderDevice> CreateOffscreenRenderDevice(int width, int height) {
    detail::QuitSdlAtExit();
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("render: cannot make an offscreen surface: ") + SDL_GetError());
        return CreateNullRenderDevice(width, height);
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("render: no software renderer: ") + SDL_GetError());
        // No device will take over the surface on this path, so it is freed here.
        SDL_FreeSurface(surface);
        return CreateNullRenderDevice(width, height);
    }
    return std::make_unique<detail::SdlRenderDevice>(renderer, nullptr, surface);
}

}  // namespace engine
