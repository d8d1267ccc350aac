#pragma once

#include "engine/core/Math.h"

#include <cstdint>

// Gates a ball has passed, as bit flags; a ball is teleported by each gate pair at most once a shot.
enum class GATE_FLAG : std::uint8_t { NONE = 1, g1 = 2, g2 = 4, g3 = 8 };

// What a field item does to a ball that enters it. The ball (balls/) implements it, so the field
// can hold balls without knowing the layer above it; found on a node with GetBehaviour<FieldBall>.
class FieldBall {
public:
    // True while the ball flies: only a flying ball answers items.
    virtual bool isFlying() const = 0;
    // Moves body and node at once, keeping velocity and depth.
    virtual void Teleport(engine::Vector2 world) = 0;
    // Physics layer "ballSplash" (true) or "ball", and the look that goes with it.
    virtual void SetSplashLayer(bool isSplash) = 0;
    virtual void SetBallSptite() = 0;
    virtual bool HasPassedGate(GATE_FLAG flag) const = 0;
    virtual void AddPassedGate(GATE_FLAG flag) = 0;

protected:
    ~FieldBall() = default;
};
