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

// The project's physics table ("Settings/physics"): layer names by index, which layers touch, and
// the step and ball settings the game reads.
struct PhysicsSettings {
    // Index = layer number; at most PhysicsLayers::kMaxLayers names.
    std::vector<std::string> layers;
    // Layer name -> the layers it collides with. A pair collides only when both rows list each
    // other; a layer without a row collides with every layer.
    std::map<std::string, std::vector<std::string>> collisions;
    // Seconds per physics step.
    float fixedDeltaTime = 0.02f;
    // Launch speed of a ball, world units per second.
    float ballSpeed = 16.0f;

    template <class V>
    void Visit(V& v) {
        v("layers", layers);
        v("collisions", collisions);
        v("fixedDeltaTime", fixedDeltaTime);
        v("ballSpeed", ballSpeed);
    }
};

// Named layers and the collision matrix. Loaded from "Settings/physics" on first use; a missing or
// damaged table is logged and replaced by the built-in one (the same layers and matrix).
class PhysicsLayers {
public:
    // Box2D gives each fixture 16 category bits.
    static constexpr int kMaxLayers = 16;

    static bool Load(std::string_view resourcePath = "Settings/physics");
    // `origin` names the source in log lines.
    static bool LoadFromText(std::string_view text, std::string_view origin = "physics settings");
    static void UseDefaults();

    static const PhysicsSettings& Settings();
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
