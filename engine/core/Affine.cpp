/*
 * Builds a transform from position, angles and scale, and inverts one.
 */
#include "engine/core/Affine.h"

#include <cmath>

namespace engine {

Affine Affine::Inverse() const {
    // Inverse of the 3x3 by cofactors; a degenerate (zero scale) transform maps everything to its origin.
    float a = cx.x, b = cy.x, c = cz.x;
    float d = cx.y, e = cy.y, f = cz.y;
    float g = cx.z, h = cy.z, i = cz.z;
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Affine r;
    // A uniform scale of 0.00001 gives a determinant near 1e-15, which counts as degenerate.
    if (std::fabs(det) < 1e-12f) {
        r.cx = r.cy = r.cz = Vector3{};
        r.t = Vector3{};
        return r;
    }
    float inv = 1.0f / det;
    // The cofactors of the first row become the first column, since the inverse is the transposed
    // cofactor matrix over the determinant.
    r.cx = Vector3{A, B, C} * inv;
    r.cy = Vector3{-(b * i - c * h), a * i - c * g, -(a * h - b * g)} * inv;
    r.cz = Vector3{b * f - c * e, -(a * f - c * d), a * e - b * d} * inv;
    // Needs the three columns above, because it sends the old translation back through the
    // inverted linear part.
    r.t = -r.ApplyVector(t);
    return r;
}

Affine Affine::TRS(Vector3 position, Vector3 euler, Vector3 scale) {
    float rx = euler.x * math::kDeg2Rad, ry = euler.y * math::kDeg2Rad, rz = euler.z * math::kDeg2Rad;
    float sx = std::sin(rx), cxr = std::cos(rx);
    float sy = std::sin(ry), cyr = std::cos(ry);
    float sz = std::sin(rz), czr = std::cos(rz);
    // R = Ry * Rx * Rz
    Affine rz_{{czr, sz, 0}, {-sz, czr, 0}, {0, 0, 1}, {}};
    Affine rx_{{1, 0, 0}, {0, cxr, sx}, {0, -sx, cxr}, {}};
    Affine ry_{{cyr, 0, -sy}, {0, 1, 0}, {sy, 0, cyr}, {}};
    Affine r = ry_ * rx_ * rz_;
    // Scaling columns applies the scale before the rotation: x scale 2 with 90 degrees about z
    // takes (1,0,0) to (0,2,0).
    r.cx *= scale.x;
    r.cy *= scale.y;
    r.cz *= scale.z;
    r.t = position;
    return r;
}

}  // namespace engine
