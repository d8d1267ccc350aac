/*
 * Fills the splash tutorial popup and leads on to the pointing popup in its splash mode. Nothing
 * here depends on data passed in after opening: the picture is set while the view is built and the
 * texts come from fixed translation keys.
 */
#include "ui/ingame/UIPopupTutorialSplash.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TranslateKeys.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/ingame/UIPopupTutorialFocusItem.h"

namespace eui = engine::ui;

void UIPopupTutorialSplash::SetTranslate() {
    IngameText::Set(m_textTitle.Get(), TranslateKeys::kSplashTutorialTitle);
    IngameText::Set(m_textExplain.Get(), TranslateKeys::kSplashTutorialExplain);
    IngameText::Set(m_textOK.Get(), TranslateKeys::kOK);
    FitTexts();
}

void UIPopupTutorialSplash::OpenFocus() {
    UIManager* ui = UIManager::Instance();
    auto* focus = ui ? ui->OpenPopup<UIPopupTutorialFocusItem>(0.0f, false, true) : nullptr;
    if (focus) {
        // Selects splash mode, where the item tutorial would call SetData with a type instead.
        focus->SetSplash();
    }
}

void UIPopupTutorialSplash::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupTutorialSplash", &UIPopupTutorialSplash::Build);
}

engine::Node* UIPopupTutorialSplash::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = BuildFrame(tree, parent, "UIPopupTutorialSplash");
    auto* view = root->AddBehaviour<UIPopupTutorialSplash>();
    view->BindParts(*root);
    // The picture is the same each time, so it is set here once and needs no SetData call.
    if (eui::Image* icon = view->m_imgIcon.Get()) {
        icon->SetSprite(ArtPaths::UI::kIconSplash);
        icon->rectTransform()->SetSize({140.0f, 140.0f});
    }
    return root;
}
