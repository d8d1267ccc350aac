#pragma once

#include "ui/ingame/UIPopupTutorialBase.h"

// Shown once per installation, at the first READY with full splash energy.
class UIPopupTutorialSplash : public UIPopupTutorialBase {
public:
    // The "UIPopupTutorialSplash" view template.
    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void SetTranslate() override;
    void OpenFocus() override;
};
