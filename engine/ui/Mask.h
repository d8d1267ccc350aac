#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Clips the node's children to its rect (the screen box around it when rotated), for drawing and for
// touches: a child outside the mask catches nothing.
class Mask : public Behaviour {
public:
    // Whether the node's own graphic is drawn (a clear mask still clips).
    bool showMaskGraphic = true;
};

}  // namespace engine::ui
