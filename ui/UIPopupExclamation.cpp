/*
 * Shows a praise picture picked by the current combo, plays a sound with it and closes itself
 * after a delay. Build puts the nodes together and fills the sprite paths; OnEnable then reads the
 * combo from Data::Ingame, so that value has to be set before the popup is enabled. The delay runs
 * as a routine, and its handle is what isClosePending asks.
 */
#include "ui/UIPopupExclamation.h"

#include "art/ArtPaths.h"
#include "ingame/IngameData.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

int UIPopupExclamation::PictureIndex(int combo) {
    // Tested from the highest threshold down, so the first match wins: 33 misses 36, passes 31 and
    // gives 2, while 25 gives 0. The result stays within 0 to 3, which the four-entry sprite array
    // needs of its index.
    if (combo >= 36) {
        return 3;
    }
    if (combo >= 31) {
        return 2;
    }
    if (combo >= 26) {
        return 1;
    }
    return 0;
}

void UIPopupExclamation::OnEnable() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayEffectSound(SoundManager::SOUND_EFFECT_TYPE::exclamation);
    }
    if (eui::Image* icon = m_imgIcon.Get()) {
        icon->SetSprite(
            m_arraySpriteExclamation[static_cast<std::size_t>(PictureIndex(Data::Ingame::brickCombo))]);
        if (icon->NativeSize().x > 0.0f) {
            icon->SetNativeSize();  // a missing picture keeps the authored size
        }
    }
    // Hiding the popup earlier stops this with the node's routines.
    m_close = StartRoutine(CloseLater());
}

engine::Routine UIPopupExclamation::CloseLater() {
    co_await engine::WaitForSeconds(kShowSeconds);
    if (UIManager* ui = UIManager::Instance()) {
        ui->ClosePopup(this);
    }
}

void UIPopupExclamation::RegisterTemplate() {
    engine::Registry::RegisterTemplate("UIPopupExclamation", &UIPopupExclamation::Build);
}

engine::Node* UIPopupExclamation::Build(engine::SceneTree& tree, engine::Node* parent) {
    engine::Node* root = tree.CreateNode("UIPopupExclamation", parent);
    eui::RectOf(root)->Stretch();
    engine::Node* iconNode = eui::CreateRectNode(root, "Icon", {0.0f, 200.0f}, {520.0f, 220.0f});
    auto* icon = iconNode->AddBehaviour<eui::Image>();
    icon->raycastTarget = false;  // praise never blocks the field
    auto* view = root->AddBehaviour<UIPopupExclamation>();
    view->m_imgIcon = icon;
    for (std::size_t k = 0; k < view->m_arraySpriteExclamation.size(); ++k) {
        view->m_arraySpriteExclamation[k] = ArtPaths::UI::kExclamation[k];
    }
    return root;
}
