#pragma once

#include "engine/core/Behaviour.h"

// Base of every popup view. Popups are opened and closed by the UI manager, which shows and hides
// their view (a popup sets itself up in OnEnable). The manager calls, on the popup at the top of
// its stack:
//   AndroidBackKey  for each device back-key press (ignored unless overridden);
//   OnDefocus       when another popup opens over it or before it closes;
//   OnFocus         when the popup above it closes.
// AddButtonEvent / RemoveButtonEvent wire and unwire the popup's buttons; animated popups call them
// when their open animation ends and when they start closing.
class PopupBase : public engine::Behaviour {
public:
    virtual void AndroidBackKey() {}
    virtual void AddButtonEvent() {}
    virtual void RemoveButtonEvent() {}
    virtual void OnFocus() {}
    virtual void OnDefocus() {}
};
