#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Node;
}

// A small panel over everything listing the keys and gamepad buttons; F1 or ? shows and hides it.
class UIKeyHelp : public engine::Behaviour {
public:
    static constexpr const char* kName = "UIKeyHelp";
    static constexpr const char* kTitleKey = "HelpTitleKeys";
    static constexpr const char* kTextKey = "HelpTextKeys";

    // Shows the panel under `canvasRoot` (made on first use) or hides it; whether it is shown now.
    static bool Toggle(engine::Node* canvasRoot);
    // Hides the panel when it is shown (the back key closes it before anything else); whether it was.
    static bool Hide(engine::Node* canvasRoot);
    // Texts again in the language in use.
    void Refresh();

    void OnEnable() override { Refresh(); }
};
