#pragma once

#include "tables/TableEnums.h"
#include "ui/ingame/UIPopupTutorialBase.h"

// Shown at the first aim of a level with a free item: what the item does, and that it is free here.
class UIPopupTutorialItem : public UIPopupTutorialBase {
public:
    ITEM_TYPE m_type = ITEM_TYPE::ADD_BALL;

    // Called right after the popup opens.
    void SetData(ITEM_TYPE type);

    // The "UIPopupTutorialItem" view template.
    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void SetTranslate() override;
    void OpenFocus() override;
};
