/*
 * Keeps one process-wide table of named layers, the step length and a symmetric collision mask for
 * each layer. JSON text goes through Parse, then Build repairs it and derives the masks, and
 * Install swaps the result in and raises the version. Lookups go through Loaded, which reads the
 * table on first use from the source given to SetSource. A load that fails falls back to the
 * built-in text, and if that is unusable to a one-layer table, so a lookup has a table to read.
 * The state is plain statics with no locking.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

#include <array>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// One layer that touches itself: what an application without a table of its own gets.
constexpr std::string_view kMinimal = R"({"layers": ["Default"], "fixedDeltaTime": 0.02})";

struct Source {
    // A view, not a copy: the text must outlive every later UseDefaults call.
    std::string_view builtIn = kMinimal;
    std::string resourcePath;
};

Source& CurrentSource() {
    static Source source;
    return source;
}

struct State {
    bool loaded = false;
    PhysicsSettings settings;
    std::array<LayerMask, PhysicsLayers::kMaxLayers> masks{};
    std::uint32_t version = 0;
};

State& Get() {
    static State state;
    return state;
}

// Checks and completes a parsed table; problems are logged and repaired, never fatal.
State Build(PhysicsSettings s, std::string_view origin) {
    State out;
    std::string where(origin);
    if (s.layers.size() > static_cast<std::size_t>(PhysicsLayers::kMaxLayers)) {
        Log::Warning(where + ": more than 16 layers; the rest are dropped");
        s.layers.resize(PhysicsLayers::kMaxLayers);
    }
    for (std::size_t i = 0; i < s.layers.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (!s.layers[i].empty() && s.layers[i] == s.layers[j]) {
                Log::Warning(where + ": layer \"" + s.layers[i] + "\" is listed twice; the second is unused");
                // Emptied rather than erased, so the layers after it keep their numbers.
                s.layers[i].clear();
            }
        }
    }
    auto indexOf = [&](const std::string& name) -> int {
        for (std::size_t i = 0; i < s.layers.size(); ++i) {
            if (!name.empty() && s.layers[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };

    // rows[i]: what layer i says it touches (all, when it has no row).
    std::array<LayerMask, PhysicsLayers::kMaxLayers> rows{};
    rows.fill(0xFFFFu);
    std::array<bool, PhysicsLayers::kMaxLayers> hasRow{};
    for (const auto& [name, list] : s.collisions) {
        int layer = indexOf(name);
        if (layer < 0) {
            Log::Warning(where + ": collision row for unknown layer \"" + name + "\" ignored");
            continue;
        }
        LayerMask row = 0;
        for (const auto& other : list) {
            int k = indexOf(other);
            if (k < 0) {
                Log::Warning(where + ": layer \"" + name + "\" lists unknown layer \"" + other + "\"");
                continue;
            }
            row |= LayerMask{1} << k;
        }
        rows[static_cast<std::size_t>(layer)] = row;
        hasRow[static_cast<std::size_t>(layer)] = true;
    }
    for (int a = 0; a < PhysicsLayers::kMaxLayers; ++a) {
        for (int b = 0; b < PhysicsLayers::kMaxLayers; ++b) {
            // A pair needs both bits. If layer 1 lists only layer 2 and layer 2 has no row,
            // rows[1] is 0x4 and rows[2] is 0xFFFF, so masks[1] gains 0x4 and masks[2] gains 0x2.
            // The warning below is kept for pairs where both layers have a row, since a missing
            // row contradicts nothing.
            bool ab = (rows[a] >> b) & 1u;
            bool ba = (rows[b] >> a) & 1u;
            if (ab && ba) {
                out.masks[a] |= LayerMask{1} << b;
            } else if (ab != ba && a < b && hasRow[a] && hasRow[b]) {
                Log::Warning(where + ": only one of \"" + s.layers[a] + "\" and \"" + s.layers[b] +
                             "\" lists the other; they do not collide");
            }
        }
    }

    PhysicsSettings defaults;
    // NaN would pass both range tests, hence isfinite.
    if (!std::isfinite(s.fixedDeltaTime) || s.fixedDeltaTime <= 0.0f || s.fixedDeltaTime > 0.1f) {
        Log::Warning(where + ": fixedDeltaTime must be in (0, 0.1]; using 0.02");
        s.fixedDeltaTime = defaults.fixedDeltaTime;
    }
    out.settings = std::move(s);
    out.loaded = true;
    return out;
}

// Gives nothing for text that is not a JSON object or that names no layers, which callers answer
// with a fallback.
std::optional<PhysicsSettings> Parse(std::string_view text) {
    auto doc = json::Parse(text);
    if (!doc || !doc->is_object()) {
        return std::nullopt;
    }
    PhysicsSettings s;
    json::Read(*doc, s);
    if (s.layers.empty()) {
        return std::nullopt;
    }
    return s;
}

void Install(State state) {
    // Build returns version 0, so the count is carried over by hand; otherwise the assignment
    // would reset it and PhysicsWorld could not tell that the table changed.
    std::uint32_t next = Get().version + 1;
    Get() = std::move(state);
    Get().version = next;
}

// Both branches end in Install, even when the resource is missing or damaged, so `loaded` is set
// and the source is read once.
const State& Loaded() {
    if (!Get().loaded) {
        const std::string& path = CurrentSource().resourcePath;
        if (path.empty()) {
            PhysicsLayers::UseDefaults();
        } else {
            PhysicsLayers::Load(path);
        }
    }
    return Get();
}

}  // namespace

bool PhysicsLayers::LoadFromText(std::string_view text, std::string_view origin) {
    auto parsed = Parse(text);
    if (!parsed) {
        Log::Error(std::string(origin) +
                   ": not a physics table (needs a \"layers\" list); using built-in layers");
        UseDefaults();
        return false;
    }
    Install(Build(std::move(*parsed), origin));
    return true;
}

bool PhysicsLayers::Load(std::string_view resourcePath) {
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Warning("physics settings \"" + std::string(resourcePath) +
                     "\" not found; using built-in layers");
        UseDefaults();
        return false;
    }
    return LoadFromText(*text, resourcePath);
}

void PhysicsLayers::SetSource(std::string_view builtIn, std::string_view resourcePath) {
    // Takes effect at the first lookup or the next fallback to the built-in text; a table already
    // loaded stays in place.
    CurrentSource() = Source{builtIn, std::string(resourcePath)};
}

void PhysicsLayers::UseDefaults() {
    auto parsed = Parse(CurrentSource().builtIn);
    if (!parsed) {
        Log::Error("built-in physics settings are not a physics table; using one layer");
        // kMinimal is known to parse, which is what makes the dereference below valid.
        parsed = Parse(kMinimal);
    }
    Install(Build(std::move(*parsed), "built-in physics settings"));
}

float PhysicsLayers::MaxSpeed() {
    // With a step of 0.02 s this is 2.0 / 0.02 = 100 units per second.
    return kMaxTranslationPerStep / Settings().fixedDeltaTime;
}

const PhysicsSettings& PhysicsLayers::Settings() {
    return Loaded().settings;
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    const auto& layers = Loaded().settings.layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Cleared duplicates are empty strings, so an empty name must not match one of them.
        if (!name.empty() && layers[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) {
    static const std::string empty;
    const auto& layers = Loaded().settings.layers;
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        return empty;
    }
    return layers[static_cast<std::size_t>(layer)];
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("no physics layer named \"" + std::string(name) + "\"");
            continue;
        }
        mask |= LayerMask{1} << layer;
    }
    return mask;
}

bool PhysicsLayers::GetCollision(int layerA, int layerB) {
    if (layerB < 0 || layerB >= kMaxLayers) {
        return false;
    }
    // A layerA out of range gives mask 0 and so false; layerB is checked first because it is a
    // shift count.
    return (CollisionMask(layerA) >> layerB) & 1u;
}

LayerMask PhysicsLayers::CollisionMask(int layer) {
    if (layer < 0 || layer >= kMaxLayers) {
        return 0;
    }
    return Loaded().masks[static_cast<std::size_t>(layer)];
}

std::uint32_t PhysicsLayers::version() {
    return Loaded().version;
}

}  // namespace engine
