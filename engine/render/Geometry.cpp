/*
 * Turns point lists into indexed triangles, for filled polygons and for thick lines. The polygon
 * filler cuts off one convex corner at a time until three remain, and emits indices into the
 * caller's own points. The line builder makes new vertices on both sides of each point and joins
 * neighbouring pairs with two triangles.
 */
#include "engine/render/Geometry.h"

#include <cmath>

namespace engine {
namespace {

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Counter-clockwise triangle: inside or on the edge when every cross is non-negative.
    return Vector2::Cross(a, b, p) >= 0.0f && Vector2::Cross(b, c, p) >= 0.0f &&
           Vector2::Cross(c, a, p) >= 0.0f;
}

}  // namespace

// Appends to `indices` without clearing it, so a caller that reuses the vector empties it first.
void TriangulatePolygon(std::span<const Vector2> points, std::vector<int>& indices) {
    const int n = static_cast<int>(points.size());
    if (n < 3) {
        return;
    }
    // This sums to twice the signed area, positive for counter-clockwise points: a unit square
    // gives 2 or -2.
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (std::abs(area) < 1e-12) {
        return;
    }
    // Work counter-clockwise (in the points' own axes) so the ear test has one sign.
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i) {
        // Clockwise input is walked backwards: with n = 4 the ring is 3, 2, 1, 0.
        ring[i] = area > 0 ? i : n - 1 - i;
    }
    int guard = 0;
    // Each pass removes one corner, by clipping or by dropping, so the ring shrinks until three
    // are left.
    while (ring.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        const int m = static_cast<int>(ring.size());
        for (int i = 0; i < m; ++i) {
            const int ia = ring[(i + m - 1) % m];
            const int ib = ring[i];
            const int ic = ring[(i + 1) % m];
            const Vector2 a = points[ia], b = points[ib], c = points[ic];
            if (Vector2::Cross(a, b, c) <= 0.0f) {
                continue;  // reflex or flat corner
            }
            bool blocked = false;
            for (int k = 0; k < m && !blocked; ++k) {
                const int ip = ring[k];
                if (ip == ia || ip == ib || ip == ic) {
                    continue;
                }
                // A corner lying on the candidate's edge blocks it too, since the test counts
                // edges as inside.
                blocked = InTriangle(points[ip], a, b, c);
            }
            if (blocked) {
                continue;
            }
            indices.insert(indices.end(), {ia, ib, ic});
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Self-intersecting input: drop a flat or reflex corner and go on rather than loop.
            ring.erase(ring.begin());
        }
    }
    if (ring.size() == 3 && Vector2::Cross(points[ring[0]], points[ring[1]], points[ring[2]]) > 0.0f) {
        indices.insert(indices.end(), {ring[0], ring[1], ring[2]});
    }
}

void BuildPolyline(std::span<const Vector2> points, float width, bool closed, std::vector<Vector2>& vertices,
                   std::vector<int>& indices) {
    const int n = static_cast<int>(points.size());
    if (n < 2 || width <= 0.0f) {
        return;
    }
    const float half = width * 0.5f;
    // New indices start after the vertices already there, so several lines can share the same
    // output vectors.
    const int base = static_cast<int>(vertices.size());
    auto dirOf = [&](int from, int to) { return (points[to] - points[from]).Normalized(); };
    for (int i = 0; i < n; ++i) {
        Vector2 dIn, dOut;
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i < n - 1;
        if (hasPrev) {
            dIn = dirOf((i + n - 1) % n, i);
        }
        if (hasNext) {
            dOut = dirOf(i, (i + 1) % n);
        }
        // The end of an open line has one neighbour, so both directions are made equal and the end
        // is cut square.
        if (!hasPrev) {
            dIn = dOut;
        }
        if (!hasNext) {
            dOut = dIn;
        }
        Vector2 nIn{-dIn.y, dIn.x};
        Vector2 nOut{-dOut.y, dOut.x};
        Vector2 miter = (nIn + nOut).Normalized();
        float scale = 1.0f;
        const float cosHalf = Vector2::Dot(miter, nOut);
        if (miter.SqrLength() < 0.5f || cosHalf < 0.25f) {
            miter = nOut.SqrLength() > 0.5f ? nOut : nIn;  // hairpin: square off instead of a spike
        } else {
            // Dividing by the cosine of half the turn keeps the sides `width` apart. A right-angle
            // turn has cosine 0.7071, so the offset is about 1.414 half widths; the 0.25 limit
            // holds it to 4.
            scale = 1.0f / cosHalf;
        }
        const Vector2 off = miter * (half * scale);
        vertices.push_back(points[i] + off);
        vertices.push_back(points[i] - off);
    }
    const int segments = closed ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        const int a = base + 2 * s;
        // A closed line's last segment wraps to the first pair: with n = 4 and base = 0, s = 3
        // joins vertices 6 and 7 to 0 and 1.
        const int b = base + 2 * ((s + 1) % n);
        indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

}  // namespace engine
