#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class RenderDevice;
class Texture;

// Pictures by resource path ("Bricks/Bricks1/brick_3_1", "Sandbox/star"): an SVG source is
// rasterised at the raster scale (pixels per SVG unit, i.e. the screen's density), a PNG is loaded
// as it is. Each path is loaded once; a missing or broken picture is logged once and gives null, so
// callers draw nothing for it.
class TextureCache {
public:
    static TextureCache& Instance();

    // The device textures are made on; changing it drops every cached texture.
    void SetDevice(RenderDevice* device);
    RenderDevice* device() const { return m_device; }
    // Pixels per SVG unit; changing it drops the cached vector pictures so they are redrawn sharp.
    void SetRasterScale(float scale);
    float rasterScale() const { return m_rasterScale; }

    // The picture for a resource path (".svg" tried first, then ".png"); null when missing or when
    // no device is set.
    const Texture* Get(std::string_view path);
    // Shared ownership, for holders that keep a texture past a cache clear.
    std::shared_ptr<Texture> GetShared(std::string_view path);
    // Size of the picture in its own units (see Texture::sourceSize); zero when missing.
    Vector2 SourceSize(std::string_view path);

    void Clear();
    int count() const { return static_cast<int>(m_textures.size()); }

private:
    // Lets lookups take a string_view without building a string per sprite per frame.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::shared_ptr<Texture> Load(const std::string& path);

    RenderDevice* m_device = nullptr;
    float m_rasterScale = 1.0f;
    std::unordered_map<std::string, std::shared_ptr<Texture>, PathHash, std::equal_to<>>
        m_textures;  // null entry: missing
    std::unordered_set<std::string> m_reported;
};

}  // namespace engine
