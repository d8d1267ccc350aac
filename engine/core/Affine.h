#pragma once

#include "engine/core/Math.h"

namespace engine {

// A 3D affine transform: 3x3 linear part (columns) and a translation.
struct Affine {
    Vector3 cx{1, 0, 0};
    Vector3 cy{0, 1, 0};
    Vector3 cz{0, 0, 1};
    Vector3 t{0, 0, 0};

    constexpr Vector3 Apply(Vector3 p) const { return cx * p.x + cy * p.y + cz * p.z + t; }
    constexpr Vector3 ApplyVector(Vector3 v) const { return cx * v.x + cy * v.y + cz * v.z; }
    constexpr Affine operator*(const Affine& o) const {
        return {ApplyVector(o.cx), ApplyVector(o.cy), ApplyVector(o.cz), Apply(o.t)};
    }
    Affine Inverse() const;

    // Translation, then the rotation (degrees, applied z, then x, then y), then the scale.
    static Affine TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);
};

}  // namespace engine
