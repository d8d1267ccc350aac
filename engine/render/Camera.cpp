/*
 * Keeps a process-wide list of enabled cameras and converts between screen pixels and world units
 * for an orthographic view. OnEnable and OnDisable maintain the list, and main() picks from it.
 * Overloads without a size pass on the current Screen size, and both point conversions rest on
 * PixelsPerUnit, so for the same size each undoes the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
Vector2 CurrentScreen() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

Camera* Camera::main() {
    auto& cams = Cameras();
    // Refs that have gone null are dropped first, so the loop below can dereference each one.
    std::erase_if(cams, [](const Ref<Camera>& c) { return !c; });
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : cams) {
        Camera* c = ref.Get();
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (c->node()->CompareTag("MainCamera")) {
            return c;
        }
        if (!first) {
            first = c;
        }
    }
    return first;
}

void Camera::OnEnable() {
    Cameras().push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
    std::erase_if(Cameras(), [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

float Camera::PixelsPerUnit(Vector2 screenSize) const {
    // The floor keeps the divisor above zero. A height of 1624 pixels at size 5 gives 1624 / 10 =
    // 162.4 pixels per unit.
    return screenSize.y / (2.0f * std::max(1e-4f, orthographicSize));
}

float Camera::PixelsPerUnit() const {
    return PixelsPerUnit(CurrentScreen());
}

Vector2 Camera::VisibleSize(Vector2 screenSize) const {
    const float h = 2.0f * orthographicSize;
    return {screenSize.y > 0 ? h * screenSize.x / screenSize.y : 0.0f, h};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ScreenToWorldPoint(screen, CurrentScreen());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen, Vector2 size) const {
    const float ppu = PixelsPerUnit(size);
    const Vector3 c = node()->position();
    // Pixel y grows down while world y grows up, hence the minus on y.
    return {c.x + (screen.x - size.x * 0.5f) / ppu, c.y - (screen.y - size.y * 0.5f) / ppu, c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, CurrentScreen());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 size) const {
    const float ppu = PixelsPerUnit(size);
    const Vector3 c = node()->position();
    return {size.x * 0.5f + (world.x - c.x) * ppu, size.y * 0.5f - (world.y - c.y) * ppu, world.z - c.z};
}

}  // namespace engine
