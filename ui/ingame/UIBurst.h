#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Node;
class Rng;
}  // namespace engine
namespace engine::ui {
class Particles;
}

// One-shot sparkle bursts of the result and reward screens (landing gems and stars, dust).
namespace UIBurst {

// A burst of `count` soft dots that plays when shown (or on Play()), hidden until then.
engine::ui::Particles* Add(engine::Node* parent, const std::string& name, engine::Vector2 position,
                           engine::Color colour, int count, float speed = 260.0f);
// The random source of these screens' looks (rain starts, characters, comments): their own, so
// opening a popup never shifts the game's random sequence.
engine::Rng& Random();
// Slow drifting motes over the whole panel, looping while shown.
engine::ui::Particles* AddDust(engine::Node* parent, const std::string& name, engine::Vector2 size);

}  // namespace UIBurst
