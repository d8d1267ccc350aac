#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

// Clips every world renderer below its node to a rectangle in world units, e.g. the things that
// slide into a play area from outside it. The nearest clip above a renderer applies.
class WorldClip : public Behaviour {
public:
    WorldClip() = default;
    ~WorldClip() override;
    WorldClip(const WorldClip&) = delete;
    WorldClip& operator=(const WorldClip&) = delete;

    Vector2 min;
    Vector2 max;

    void OnEnable() final;
    void OnDisable() final;

    // Every enabled clip of every tree, in no particular order.
    static const std::vector<WorldClip*>& Enabled();

private:
    bool m_listed = false;
};

}  // namespace engine
