#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class RenderDevice;
class SceneTree;
class TextureCache;
class TextCache;

// What a render pass draws with.
struct RenderContext {
    RenderDevice& device;
    TextureCache& textures;
    TextCache& text;
    SceneTree* tree = nullptr;
};

// Passes drawn after the world, in the order they were added (the UI canvas is one). Registration
// is static so a pass can be added before the renderer exists.
class RenderHooks {
public:
    using Pass = std::function<void(RenderContext&)>;
    using Token = std::uint64_t;

    static Token AddUiPass(Pass pass);
    // False when the token is not registered.
    static bool RemoveUiPass(Token token);
    static void RunUiPasses(RenderContext& context);
    static int uiPassCount();
};

}  // namespace engine
