#pragma once

#include "engine/render/WorldRenderer.h"

#include <string>

namespace engine {

// A picture by resource path on a rectangle of `size` world units around the node (at `pivot`),
// rotated and scaled with the node. An empty path draws a flat rectangle of the colour; a missing
// picture draws nothing.
class SpriteRenderer : public WorldRenderer {
public:
    std::string sprite;         // resource path, e.g. "Sandbox/star"
    Vector2 size{1.0f, 1.0f};   // world units; zero: the picture's own size at 100 units per world unit
    Vector2 pivot{0.5f, 0.5f};  // 0..1 from the left and bottom edges
    Vector2 uvMin{0.0f, 0.0f};  // sub-rectangle of the picture, 0..1 from its top left
    Vector2 uvMax{1.0f, 1.0f};
    Color color = Color::White();  // multiplies the picture; alpha included
    bool flipX = false;
    bool flipY = false;

    void Draw(const WorldView& view) override;
};

}  // namespace engine
