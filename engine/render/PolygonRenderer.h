#pragma once

#include "engine/render/WorldRenderer.h"

#include <vector>

namespace engine {

// A filled simple polygon (convex or not) through `points` in the node's local space.
class PolygonRenderer : public WorldRenderer {
public:
    std::vector<Vector2> points;
    Color color = Color::White();

    void Draw(const WorldView& view) override;

private:
    std::vector<Vector2> m_screen;
};

}  // namespace engine
