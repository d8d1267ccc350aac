#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Bit k stands for physics layer k (a node's `layer()`).
using LayerMask = std::uint32_t;

// A physics table: layer names by index, which layers touch, and the step length.
struct PhysicsSettings {
    // Index = layer number; at most PhysicsLayers::kMaxLayers names.
    std::vector<std::string> layers;
    // Layer name -> the layers it collides with. A pair collides only when both rows list each
    // other; a layer without a row collides with every layer.
    std::map<std::string, std::vector<std::string>> collisions;
    // Seconds per physics step.
    float fixedDeltaTime = 0.02f;

    template <class V>
    void Visit(V& v) {
        v("layers", layers);
        v("collisions", collisions);
        v("fixedDeltaTime", fixedDeltaTime);
    }
};

// Named layers and the collision matrix. The application hands in its table at start-up
// (SetSource); until then, and for an application that has none, there is one "Default" layer that
// touches itself. A missing or damaged table is logged and replaced by the built-in one.
class PhysicsLayers {
public:
    // Box2D gives each fixture 16 category bits.
    static constexpr int kMaxLayers = 16;
    // Box2D moves a body at most this far in one step (b2_maxTranslation), world units.
    static constexpr float kMaxTranslationPerStep = 2.0f;

    // The table used when none was loaded or a load failed (`builtIn`, JSON text kept by the
    // caller), and the resource read on first use (empty: the built-in one is used).
    static void SetSource(std::string_view builtIn, std::string_view resourcePath);
    static bool Load(std::string_view resourcePath);
    // `origin` names the source in log lines.
    static bool LoadFromText(std::string_view text, std::string_view origin = "physics settings");
    static void UseDefaults();

    static const PhysicsSettings& Settings();
    // Fastest speed a body keeps at the table's step without Box2D clamping it, units per second.
    static float MaxSpeed();
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unused or out-of-range index.
    static const std::string& LayerToName(int layer);
    // Unknown names are logged and add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static bool GetCollision(int layerA, int layerB);
    // The layers that `layer` collides with, as a mask; 0 for an out-of-range layer.
    static LayerMask CollisionMask(int layer);
    // Changes whenever the table is replaced, so bodies can refresh their filters.
    static std::uint32_t version();
};

}  // namespace engine
