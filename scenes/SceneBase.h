#pragma once

#include "engine/core/Behaviour.h"

// Base of the scenes that register with the UI manager (the terms and game scenes). When the
// scene's view is shown it hands the manager its four callbacks:
//   OnLoadedComplete  after a faded change into this scene has finished its fade-in;
//   AndroidBackKey    for a back-key press while no popup is open and no fade runs;
//   OnFocus           when the last open popup closes;
//   OnDefocus         when a popup opens over the bare scene.
// Subclasses that override OnEnable call the base first.
class SceneBase : public engine::Behaviour {
public:
    virtual void OnLoadedComplete() {}
    virtual void AndroidBackKey() {}
    virtual void OnFocus() {}
    virtual void OnDefocus() {}

    void OnEnable() override;
};
