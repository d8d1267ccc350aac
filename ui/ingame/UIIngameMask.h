#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class WorldClip;
}

// Clips the bricks to the play field, so a row sliding in from above never covers the top wall
// or the HUD. Put it on the node that holds the brick views.
class UIIngameMask : public engine::Behaviour {
public:
    // The field's inside for the map in play: world units, between the walls, from below the
    // floor line up to the top wall.
    static void FieldRect(int mapX, int mapY, float& left, float& bottom, float& right, float& top);

    void OnEnable() override;

private:
    engine::WorldClip* m_clip = nullptr;
};
