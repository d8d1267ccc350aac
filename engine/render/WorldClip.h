#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// Clips every world renderer below its node to a rectangle in world units, e.g. the things that
// slide into a play area from outside it. The nearest clip above a renderer applies.
class WorldClip : public Behaviour {
public:
    Vector2 min;
    Vector2 max;
};

}  // namespace engine
