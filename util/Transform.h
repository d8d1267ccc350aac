#pragma once

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace Util {

// Re-parenting with a given placement, and angle conversions (degrees unless the name says radians).
class Transform {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;
    using Node = engine::Node;

    // Makes `target` a child of `root` (null: a root of its tree) without keeping its world placement,
    // then local position zero, local rotation zero, local scale one.
    static void SetParent(Node* target, Node* root);
    // As above, then the position (world if isWorld, else local).
    static void SetParent(Node* target, Node* root, bool isWorld, Vector3 position);
    static void SetParent(Node* target, Node* root, bool isWorld, Vector3 position, Vector3 localEulerAngles);
    static void SetParent(Node* target, Node* root, bool isWorld, Vector3 position, Vector3 localEulerAngles,
                          Vector3 localScale);
    // Local z = 0, keeping x and y.
    static void SetZeroLocalPosZ(Node* target);

    static float GetAngle(Vector2 start, Vector2 end);
    static float GetAngle(float startX, float startY, float endX, float endY);
    static float GetAngleFromDirection(Vector2 direction);
    // Unit vector (cos, sin) of `angle` degrees.
    static Vector2 GetPosFromAngle(float angle);
    static float GetRadianFromAngle(float angle);
};

}  // namespace Util
