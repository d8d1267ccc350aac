#pragma once

#include "engine/core/Behaviour.h"

// For a panel that needs the safe area only on devices with a bottom inset: when the view starts
// and the safe area does not begin at the bottom of the screen, its anchors are set once as
// SafeArea sets them.
class DGSafeAreaUI : public engine::Behaviour {
public:
    void Start() override;
};
