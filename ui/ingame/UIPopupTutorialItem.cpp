/*
 * Fills the tutorial popup for one free item and, when asked for the next step, opens the popup
 * that points at that item. The item type is the shared state: SetData stores it, the texts are
 * looked up by it, and OpenFocus passes it on, so the explained item and the highlighted one are
 * the same.
 */
#include "ui/ingame/UIPopupTutorialItem.h"

#include "data/DataLoad.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SpriteManager.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/ingame/UIPopupTutorialFocusItem.h"

namespace eui = engine::ui;

void UIPopupTutorialItem::SetData(ITEM_TYPE type) {
    m_type = type;
    if (eui::Image* icon = m_imgIcon.Get()) {
        icon->SetSprite(SpriteManager::GetItemPath(type));
        // The item pictures are drawn for the small HUD slot: shown larger here, in proportion.
        icon->preserveAspect = true;
        icon->rectTransform()->SetSize({140.0f, 140.0f});
    }
    // Comes after m_type is stored, because the title and explanation are looked up by it.
    SetTranslate();
}

void UIPopupTutorialItem::SetTranslate() {
    const TranslateManager& translate = TranslateManager::Instance();
    const std::shared_ptr<ItemData> item = Data::Item::GetItemData(m_type);
    IngameText::SetRaw(m_textTitle.Get(), item ? translate.GetTranslateText(item->name) : std::string());
    const std::string explain = item ? translate.GetTranslateText(item->explain) : std::string();
    // Without item data the explanation is empty, but the second line, the note that the item is
    // free, is still written.
    IngameText::SetRaw(m_textExplain.Get(),
                       engine::Format("<color=#E9CB23>{0}</color>\n{1}", explain,
                                      translate.GetTranslateText(TranslateKeys::kFreeItemTutorial)));
    IngameText::Set(m_textOK.Get(), TranslateKeys::kOK);
    FitTexts();
}

void UIPopupTutorialItem::OpenFocus() {
    UIManager* ui = UIManager::Instance();
    // The popup opens without knowing its mode, so SetData follows at once; with no manager or no
    // popup the step is skipped.
    auto* focus = ui ? ui->OpenPopup<UIPopupTutorialFocusItem>(0.0f, false, true) : nullptr;
    if (focus) {
        focus->SetData(m_type);
    }
}

void UIPopupTutorialItem::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupTutorialItem", &UIPopupTutorialItem::Build);
}

engine::Node* UIPopupTutorialItem::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = BuildFrame(tree, parent, "UIPopupTutorialItem");
    root->AddBehaviour<UIPopupTutorialItem>()->BindParts(*root);
    return root;
}
