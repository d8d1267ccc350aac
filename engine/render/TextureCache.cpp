/*
 * Turns resource paths into device textures and remembers the result, failures included. Get and
 * SourceSize go through GetShared, which looks in the map and calls Load only for a new path; Load
 * resolves the file, decodes it to a Bitmap and hands that to the device. SVG files are drawn at
 * the current raster scale, so a change of scale or device empties the map. A device must be set
 * before pictures can load.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/platform/detail/SdlRuntime.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/SurfaceBitmap.h"
#include "engine/render/detail/SvgSize.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

bool EndsWith(const std::string& s, std::string_view tail) {
    // The size test comes first because the subtraction would wrap for a string shorter than the
    // tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Rasterises an SVG at `scale` pixels per unit; reports its own size in `source`. Without pixels
// (a device that only keeps sizes) only the size is found, and nothing is drawn when the header
// gives it.
Bitmap LoadSvg(const std::string& file, float scale, bool pixels, Vector2& source) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives empty text, which then fails the "<svg" test.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SDL_image leaks the parsed picture when it has no size, so such files never reach it.
    const std::size_t svg = text.find("<svg");
    if (svg == std::string::npos ||
        (text.find("width", svg) == std::string::npos && text.find("viewBox", svg) == std::string::npos)) {
        // Load puts IMG_GetError in its warning, so the reason is left there.
        IMG_SetError("not an SVG picture with a size");
        return {};
    }
    // Records the size in SVG units and returns the one in pixels. At scale 2 a width of 10.4
    // gives 20.8, rounded to 21; at 0.05 a width of 8 gives 0.4, raised to 1 so the picture does
    // not vanish. Near scale 1 the fraction is cut off instead.
    auto sized = [&](Vector2 natural) {
        source = natural;
        return std::abs(scale - 1.0f) < 1e-3f
                   ? std::pair{static_cast<int>(natural.x), static_cast<int>(natural.y)}
                   : std::pair{std::max(1, static_cast<int>(std::lround(natural.x * scale))),
                               std::max(1, static_cast<int>(std::lround(natural.y * scale)))};
    };
    auto draw = [&](int w, int h) {
        // The stream reads straight from `text` without a copy, and the SVG loader leaves closing
        // it to the caller.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        Bitmap bitmap = detail::SurfaceToBitmap(surface);
        SDL_FreeSurface(surface);
        return bitmap;
    };
    if (const auto natural = detail::SvgNaturalSize(text)) {
        const auto [w, h] = sized(*natural);
        if (!pixels) {
            Bitmap bitmap;
            bitmap.width = w;
            bitmap.height = h;
            return bitmap;
        }
        return draw(w, h);
    }
    // No plain size in the header: the reader finds it, which takes one drawing at its own size.
    Bitmap natural = draw(0, 0);
    if (natural.empty()) {
        return natural;
    }
    const auto [w, h] = sized({static_cast<float>(natural.width), static_cast<float>(natural.height)});
    if (w == natural.width && h == natural.height) {
        return natural;
    }
    return draw(w, h);
}

}  // namespace

TextureCache& TextureCache::Instance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::SetDevice(RenderDevice* device) {
    if (device != m_device) {
        Clear();
        m_device = device;
    }
}

void TextureCache::SetRasterScale(float scale) {
    scale = std::clamp(scale, 0.05f, 16.0f);
    // Compared after clamping, so asking for 20 and then 30 gives 16 both times and keeps the
    // cache.
    if (std::abs(scale - m_rasterScale) > 1e-4f) {
        m_rasterScale = scale;
        // Only vector art depends on the scale, but a reload is cheap next to a blurry frame.
        m_textures.clear();
    }
}

const Texture* TextureCache::Get(std::string_view path) {
    // The pointer is borrowed: it may dangle once the cache is cleared, unless someone holds the
    // shared one.
    return GetShared(path).get();
}

std::shared_ptr<Texture> TextureCache::GetShared(std::string_view path) {
    // Nothing is stored here, so a path asked for before a device is set still loads later.
    if (!m_device || path.empty()) {
        return nullptr;
    }
    auto it = m_textures.find(path);
    if (it != m_textures.end()) {
        return it->second;
    }
    std::string key(path);
    auto texture = Load(key);
    m_textures.emplace(std::move(key), texture);
    return texture;
}

Vector2 TextureCache::SourceSize(std::string_view path) {
    const Texture* t = Get(path);
    return t ? t->sourceSize() : Vector2{};
}

void TextureCache::Clear() {
    // m_reported is kept, so a broken picture is not logged again after each clear.
    m_textures.clear();
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& path) {
    detail::QuitSdlAtExit();
    auto file = Resources::Resolve(path, {".svg", ".png", ""});
    auto report = [&](const std::string& why) {
        if (m_reported.insert(path).second) {
            Log::Warning("picture \"" + path + "\": " + why);
        }
        return nullptr;
    };
    if (!file) {
        return report(Resources::IsSafePath(path) ? "not found" : "not a resource path");
    }
    const std::string name = file->string();
    // Stays in the picture's own units: a 64x32 SVG at scale 2 gives a 128x64 bitmap but a source
    // of 64x32.
    Vector2 source;
    Bitmap bitmap;
    if (EndsWith(name, ".svg")) {
        bitmap = LoadSvg(name, m_rasterScale, m_device->HasPixels(), source);
    } else if (SDL_Surface* surface = IMG_Load(name.c_str())) {
        source = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        bitmap = detail::SurfaceToBitmap(surface);
        SDL_FreeSurface(surface);
    }
    if (bitmap.empty()) {
        return report(std::string("cannot be read (") + IMG_GetError() + ")");
    }
    auto texture = m_device->CreateTexture(bitmap, source);
    if (!texture) {
        return report("the device refused it");
    }
    return texture;
}

}  // namespace engine
