/*
 * Tests the shape building and clipping beneath the renderer. Triangulation is judged by total
 * area and index count, so it does not depend on which triangles are chosen. Polylines are judged
 * by their vertex positions, and clips by drawing into an offscreen device and reading the pixels
 * back.
 */
#include "engine/render/Geometry.h"
#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vector2;

// Adds up half the absolute cross product of each index triple, so winding does not matter. A gap
// makes the sum too small and an overlap makes it too large.
float TriangleArea(const std::vector<Vector2>& p, const std::vector<int>& idx) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector2 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

TEST(RenderGeometry, EarClippingCoversThePolygonExactly) {
    struct Case {
        std::vector<Vector2> points;
        float area;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},                  // square, counter-clockwise
        {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4.0f},                  // the same, clockwise
        {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0f},  // L shape (concave)
        {{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, 10.0f},         // deep notch
        {{{0, 0}, {1, 1}, {2, 2}}, 0.0f},                          // flat: nothing
        {{{0, 0}, {1, 0}}, 0.0f},                                  // too few points
    };
    for (const Case& c : cases) {
        std::vector<int> idx;
        engine::TriangulatePolygon(c.points, idx);
        EXPECT_NEAR(TriangleArea(c.points, idx), c.area, 1e-4f);
        if (c.area > 0) {
            // A simple polygon with n corners splits into n - 2 triangles: the L has 6 corners, so
            // 4 triangles and 12 indices.
            EXPECT_EQ(idx.size(), 3 * (c.points.size() - 2));
        }
    }
}

TEST(RenderGeometry, PolylineIsAsWideAsAsked) {
    std::vector<Vector2> verts;
    std::vector<int> idx;
    const std::vector<Vector2> pts = {{0, 0}, {10, 0}, {10, 10}};
    engine::BuildPolyline(pts, 2.0f, false, verts, idx);
    // Two vertices for each of the 3 points, and two triangles for each of the 2 segments, which
    // makes 12 indices.
    ASSERT_EQ(verts.size(), 6u);
    EXPECT_EQ(idx.size(), 12u);
    EXPECT_NEAR(Vector2::Distance(verts[0], verts[1]), 2.0f, 1e-4f);  // square end
    // The mitre at the right-angle corner reaches sqrt(2) times the half width.
    EXPECT_NEAR(Vector2::Distance(verts[2], pts[1]), std::sqrt(2.0f), 1e-4f);
}

TEST(RenderClip, NestedClipsIntersectAndPopRestores) {
    auto device = engine::CreateOffscreenRenderDevice(100, 100);
    device->BeginFrame(engine::Color::Black());
    device->PushClip({10, 10, 50, 50});
    device->PushClip({40, 40, 50, 50});
    // The clips span 10 to 60 and 40 to 90 on both axes, so they share 40 to 60.
    EXPECT_EQ(device->CurrentClip(), (engine::ScreenRect{40, 40, 20, 20}));
    device->FillRect({0, 0, 100, 100}, engine::Color(1, 0, 0));
    device->PopClip();
    device->PopClip();
    device->PopClip();  // one too many: logged, no crash
    device->FillRect({90, 90, 10, 10}, engine::Color(0, 0, 1));
    device->EndFrame();
    const engine::Bitmap b = device->ReadPixels();
    // In order: inside both clips, inside the first alone, inside the second alone, and in the
    // corner filled after the pops.
    EXPECT_EQ(b.At(50, 50), engine::Color(1, 0, 0));
    EXPECT_EQ(b.At(30, 30), engine::Color(0, 0, 0));
    EXPECT_EQ(b.At(65, 65), engine::Color(0, 0, 0));
    EXPECT_EQ(b.At(95, 95), engine::Color(0, 0, 1));
}

}  // namespace
