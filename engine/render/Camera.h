#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking down the z axis at its node's position: it shows
// `orthographicSize` world units above and below its centre, and as much width as the screen's
// aspect gives. Screen positions are pixels with the origin at the top left and y down; the
// conversions use the current Screen size unless one is given.
class Camera : public Behaviour {
public:
    // Half the visible height, world units.
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::FromHex(0x14162B);

    // The camera on a node tagged "MainCamera", else the first active camera; null when none.
    static Camera* main();

    // Screen pixels per world unit.
    float PixelsPerUnit(Vector2 screenSize) const;
    float PixelsPerUnit() const;
    // Visible width and height in world units.
    Vector2 VisibleSize(Vector2 screenSize) const;

    // z: the screen point's z is kept as the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const;
    // z: the world point's distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
