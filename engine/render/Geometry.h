#pragma once

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace engine {

// Triangle indices (three per triangle) filling a simple polygon of either winding by ear
// clipping. Degenerate input (fewer than three points, zero area) gives no triangles.
void TriangulatePolygon(std::span<const Vector2> points, std::vector<int>& indices);

// The outline of a thick polyline as a triangle strip turned into indexed triangles: two vertices
// per point (mitred joins, bevelled past a mitre limit). Appends to the outputs.
void BuildPolyline(std::span<const Vector2> points, float width, bool closed, std::vector<Vector2>& vertices,
                   std::vector<int>& indices);

}  // namespace engine
