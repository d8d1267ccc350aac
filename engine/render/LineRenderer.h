#pragma once

#include "engine/render/WorldRenderer.h"

#include <vector>

namespace engine {

// A thick polyline through `positions`, in world space or in the node's local space.
class LineRenderer : public WorldRenderer {
public:
    std::vector<Vector3> positions;
    float width = 0.05f;  // world units
    Color color = Color::White();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
    void SetPosition(int index, Vector3 p);

    void Draw(const WorldView& view) override;

private:
    std::vector<Vector2> m_screen;
};

}  // namespace engine
