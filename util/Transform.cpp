#include "util/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <cmath>
#include <string>

namespace Util {
namespace {
bool Check(const engine::Node* target, const char* what) {
    if (!target) {
        engine::Log::Warning(std::string("Transform::") + what + ": no node");
        return false;
    }
    return true;
}
}  // namespace

void Transform::SetParent(Node* target, Node* root) {
    if (!Check(target, "SetParent")) {
        return;
    }
    if (root == target || (root && root->IsChildOf(target))) {
        engine::Log::Warning(
            "Transform::SetParent: a node cannot become a child of itself or of its own child");
        return;
    }
    target->SetParent(root, false);
    target->SetLocalPosition({});
    target->SetLocalEulerAngles({});
    target->SetLocalScale(Vector3::One());
}

void Transform::SetParent(Node* target, Node* root, bool isWorld, Vector3 position) {
    SetParent(target, root);
    if (!target) {
        return;
    }
    if (isWorld) {
        target->SetPosition(position);
    } else {
        target->SetLocalPosition(position);
    }
}

void Transform::SetParent(Node* target, Node* root, bool isWorld, Vector3 position,
                          Vector3 localEulerAngles) {
    SetParent(target, root, isWorld, position);
    if (target) {
        target->SetLocalEulerAngles(localEulerAngles);
    }
}

void Transform::SetParent(Node* target, Node* root, bool isWorld, Vector3 position, Vector3 localEulerAngles,
                          Vector3 localScale) {
    SetParent(target, root, isWorld, position, localEulerAngles);
    if (target) {
        target->SetLocalScale(localScale);
    }
}

void Transform::SetZeroLocalPosZ(Node* target) {
    if (!Check(target, "SetZeroLocalPosZ")) {
        return;
    }
    Vector3 p = target->localPosition();
    p.z = 0.0f;
    target->SetLocalPosition(p);
}

float Transform::GetAngle(Vector2 start, Vector2 end) {
    return GetAngle(start.x, start.y, end.x, end.y);
}

float Transform::GetAngle(float startX, float startY, float endX, float endY) {
    return std::atan2(endY - startY, endX - startX) * engine::math::kRad2Deg;
}

float Transform::GetAngleFromDirection(Vector2 direction) {
    return std::atan2(direction.y, direction.x) * engine::math::kRad2Deg;
}

Transform::Vector2 Transform::GetPosFromAngle(float angle) {
    const float theta = GetRadianFromAngle(angle);
    return {std::cos(theta), std::sin(theta)};
}

float Transform::GetRadianFromAngle(float angle) {
    return angle * engine::math::kDeg2Rad;
}

}  // namespace Util
