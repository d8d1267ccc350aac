/*
 * Turns a loose list of points into the convex, counter-clockwise outline that the collider
 * reports as its shape. The points are kept as given, while BuildHull filters, wraps and thins a
 * copy into a cached hull with a validity flag. The constructor and SetPoints both run it, so
 * GetShape answers from the cache and has just the offset left to add.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Its own name: unity builds put this file in one batch with render helpers of the same shape.
float TurnCross(Vector2 o, Vector2 a, Vector2 b) {
    // Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the three
    // are on one line.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise hull without collinear points (monotone chain).
std::vector<Vector2> ConvexHull(std::vector<Vector2> pts) {
    // Sorting by x, then y, puts equal points side by side, as unique needs.
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) {
        return pts;
    }
    std::vector<Vector2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && TurnCross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // The upper chain walks back from the second-last point; the bound stops it from popping the
    // end of the lower chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && TurnCross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // The walk back ends on the starting point, so the last entry is a repeat.
    hull.resize(k - 1);
    return hull;
}

float Area(const std::vector<Vector2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        a += TurnCross({}, p[i], p[(i + 1) % p.size()]);
    }
    return 0.5f * a;
}

}  // namespace

PolygonCollider::PolygonCollider(const PolygonColliderDef& def) : Collider(def), m_points(def.points) {
    BuildHull();
}

void PolygonCollider::SetPoints(std::vector<Vector2> points) {
    if (points == m_points) {
        return;
    }
    m_points = std::move(points);
    BuildHull();
    Refresh();
}

void PolygonCollider::BuildHull() {
    // Cleared first, so an early return leaves no shape rather than the previous one.
    m_valid = false;
    m_hull = ColliderShape{};
    std::vector<Vector2> pts;
    pts.reserve(m_points.size());
    for (Vector2 p : m_points) {
        // A NaN would break the ordering that the hull's sort relies on.
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            pts.push_back(p);
        }
    }
    if (pts.size() != m_points.size()) {
        Log::Warning("polygon collider: non-finite points dropped");
    }
    // Counted before duplicates go: a square with one corner repeated gives 5 against a hull of 4,
    // which is logged.
    std::size_t given = pts.size();
    std::vector<Vector2> hull = ConvexHull(std::move(pts));
    if (hull.size() < 3 || std::fabs(Area(hull)) < 1e-6f) {
        Log::Warning("polygon collider needs 3 points that are not on one line; it has no shape");
        return;
    }
    if (hull.size() < given) {
        Log::Warning("polygon collider points are not convex (or repeat); using their convex hull");
    }
    if (hull.size() > static_cast<std::size_t>(ColliderShape::kMaxPoints)) {
        Log::Warning("polygon collider has " + std::to_string(hull.size()) +
                     " hull points; thinned to the 8 that keep the most area");
        while (hull.size() > static_cast<std::size_t>(ColliderShape::kMaxPoints)) {
            std::size_t best = 0;
            float bestArea = INFINITY;
            // Each pass drops the corner that forms the smallest triangle with its neighbours,
            // then measures again because those neighbours now form different triangles. A hull of
            // 10 takes two passes.
            for (std::size_t i = 0; i < hull.size(); ++i) {
                Vector2 prev = hull[(i + hull.size() - 1) % hull.size()];
                Vector2 next = hull[(i + 1) % hull.size()];
                float a = std::fabs(TurnCross(prev, hull[i], next));
                if (a < bestArea) {
                    bestArea = a;
                    best = i;
                }
            }
            hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }
    m_hull.pointCount = static_cast<int>(hull.size());
    std::copy(hull.begin(), hull.end(), m_hull.points.begin());
    m_valid = true;
}

bool PolygonCollider::GetShape(ColliderShape& out) const {
    if (!m_valid) {
        return false;
    }
    out = m_hull;
    out.isCircle = false;
    for (int i = 0; i < out.pointCount; ++i) {
        out.points[static_cast<std::size_t>(i)] += offset();
    }
    return true;
}

}  // namespace engine
