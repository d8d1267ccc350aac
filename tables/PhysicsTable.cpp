/*
 * Keeps the engine's physics layers and the ball speed held here in agreement, both taken from one
 * JSON text. Load fetches the project file and passes it to LoadFromText, which offers it to
 * PhysicsLayers first and reads the speed only from a table that was accepted; otherwise the speed
 * comes from the built-in copy. BallSpeed starts this on first use, and each load path registers
 * the table before anything else.
 */
#include "tables/PhysicsTable.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsLayers.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

// The lists mirror each other: "block" names "ball" and "ball" names "block". Neither ball layer
// names itself or the other, so balls do not collide with one another.
constexpr std::string_view kBuiltIn = R"({
  "layers": ["Default", "ball", "ballSplash", "block", "wall", "end"],
  "collisions": {
    "Default": ["Default", "ball", "ballSplash", "block", "wall", "end"],
    "ball": ["Default", "block", "wall", "end"],
    "ballSplash": ["Default", "block", "wall", "end"],
    "block": ["Default", "ball", "ballSplash", "block", "wall", "end"],
    "wall": ["Default", "ball", "ballSplash", "block", "wall", "end"],
    "end": ["Default", "ball", "ballSplash", "block", "wall", "end"]
  },
  "fixedDeltaTime": 0.02,
  "ballSpeed": 16
})";

struct BallSettings {
    float ballSpeed = PhysicsTable::kDefaultBallSpeed;

    template <class V>
    void Visit(V& v) {
        v("ballSpeed", ballSpeed);
    }
};

// Empty until the first load. Each load path fills it, even on failure, so BallSpeed can
// dereference it and does not look up a missing file again.
std::optional<float>& Speed() {
    static std::optional<float> speed;
    return speed;
}

// Reads and checks the ball speed of a table the engine has just installed.
float ReadBallSpeed(std::string_view text, std::string_view origin) {
    BallSettings s;
    if (auto doc = engine::json::Parse(text); doc && doc->is_object()) {
        engine::json::Read(*doc, s);
    }
    const std::string where(origin);
    // NaN makes the sign test false, so that test alone would let it through.
    if (!std::isfinite(s.ballSpeed) || s.ballSpeed <= 0.0f) {
        engine::Log::Warning(where + ": ballSpeed must be positive; using the default");
        s.ballSpeed = PhysicsTable::kDefaultBallSpeed;
    }
    // Only warns; the speed is kept. The built-in 16 doubled is 32 units per second, or 0.64 per
    // step of 0.02 s.
    if (s.ballSpeed * 2.0f > engine::PhysicsLayers::MaxSpeed()) {
        // Box2D would clamp the doubled speed and the balls would slow down.
        engine::Log::Warning(where + ": doubled ballSpeed moves a ball more than 2 units per step");
    }
    return s.ballSpeed;
}

}  // namespace

std::string_view PhysicsTable::BuiltIn() {
    return kBuiltIn;
}

void PhysicsTable::Register() {
    engine::PhysicsLayers::SetSource(kBuiltIn, kResource);
}

bool PhysicsTable::LoadFromText(std::string_view text, std::string_view origin) {
    Register();
    if (!engine::PhysicsLayers::LoadFromText(text, origin)) {
        Speed() = ReadBallSpeed(kBuiltIn, "built-in physics settings");
        return false;
    }
    Speed() = ReadBallSpeed(text, origin);
    return true;
}

bool PhysicsTable::Load() {
    Register();
    auto text = engine::Resources::LoadText(kResource);
    if (!text) {
        engine::Log::Warning("physics settings \"" + std::string(kResource) +
                             "\" not found; using built-in layers");
        UseDefaults();
        return false;
    }
    return LoadFromText(*text, kResource);
}

void PhysicsTable::UseDefaults() {
    Register();
    engine::PhysicsLayers::UseDefaults();
    Speed() = ReadBallSpeed(kBuiltIn, "built-in physics settings");
}

float PhysicsTable::BallSpeed() {
    if (!Speed()) {
        Load();
    }
    return *Speed();
}
