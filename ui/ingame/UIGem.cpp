/*
 * Shows the saved gem balance and redraws whenever the gem change event fires. Create instantiates
 * the view from its template, which Build assembles; OnEnable then subscribes and draws. Draw
 * compares the balance with m_prevGem to show the latest difference, and the shop button runs an
 * optional callback before opening the shop.
 */
#include "ui/ingame/UIGem.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerUser.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TranslateKeys.h"
#include "ui/ingame/IngameLayout.h"
#include "ui/ingame/IngamePopupFrame.h"

#include <string>

using engine::Node;
using engine::Vector2;
namespace eui = engine::ui;

int UIGem::Balance() {
    const auto& save = Data::User::userData.saveData;
    // Without save data the counter reads 0.
    return save ? save->gem : 0;
}

void UIGem::SetShopButton(bool isActive) {
    if (eui::Button* b = m_btnShop.Get()) {
        b->interactable = isActive;
        b->node()->SetActive(isActive);
    }
    if (Node* plus = m_objPlus.Get()) {
        plus->SetActive(isActive);
    }
}

Vector2 UIGem::IconScreenPoint() const {
    const eui::Image* icon = m_imgGem.Get();
    // The icon's own origin turned into screen pixels; a missing icon gives the zero point.
    return icon ? icon->rectTransform()->LocalToScreen({}) : Vector2{};
}

void UIGem::OnEnable() {
    // Taken before the first Draw, so gems gained while the view was disabled do not appear as a
    // change.
    m_prevGem = Balance();
    engine::Ref<UIGem> self(this);
    // The handler holds a Ref and checks it, so a call after the view is gone does nothing.
    m_gemToken = Controller::User::m_eventChangeGem.Add([self] {
        if (UIGem* g = self.Get()) {
            g->Draw();
        }
    });
    // OnDisable leaves the click handler in place, and the token check keeps a second enable from
    // adding another, which would open the shop twice per click.
    if (eui::Button* b = m_btnShop.Get(); b && m_clickToken == 0) {
        m_clickToken = b->onClick.Add([self] {
            if (UIGem* g = self.Get()) {
                g->OnClickShop();
            }
        });
    }
    Draw();
}

void UIGem::OnDisable() {
    Controller::User::m_eventChangeGem.Remove(m_gemToken);
    m_gemToken = 0;
}

void UIGem::Draw() {
    const int balance = Balance();
    IngameText::SetRaw(m_textGem.Get(), std::to_string(balance));
    eui::Text* change = m_textChange.Get();
    if (!m_isChangeEffect || !change) {
        return;
    }
    // Hidden first, so a redraw with an unchanged balance also takes away the previous difference.
    change->node()->SetActive(false);
    if (balance != m_prevGem) {
        const int diff = balance - m_prevGem;
        // Only the plus needs adding, as a negative number brings its own sign: 120 to 100 shows
        // "-20", 100 to 120 shows "+20".
        IngameText::SetRaw(change, (diff > 0 ? "+" : "") + std::to_string(diff));
        change->node()->SetActive(true);
        m_prevGem = balance;
    }
}

void UIGem::OnClickShop() {
    SoundManager::Cues().Play("button");
    // Runs before the shop opens, so the owner can react first.
    if (m_actionBack) {
        m_actionBack();
    }
    IngameLayout::OpenOrNotice("UIPopupShop", TranslateKeys::kShop);
}

UIGem* UIGem::Create(engine::SceneTree& tree, Node* parent, Vector2 position) {
    Node* view = tree.Instantiate(kTemplateName, parent);
    // A failed first try may just mean the template is not registered yet, so it is registered and
    // tried once more. A second failure returns null, which callers must handle.
    if (!view) {
        RegisterTemplate();
        view = tree.Instantiate(kTemplateName, parent);
    }
    if (!view) {
        return nullptr;
    }
    eui::RectOf(view)->SetAnchoredPosition(position);
    return view->GetBehaviour<UIGem>();
}

void UIGem::RegisterTemplate() {
    // Makes repeated calls harmless, as both Create and the screen setup may register.
    if (!engine::Registry::HasTemplate(kTemplateName)) {
        engine::Registry::RegisterTemplate(kTemplateName, &UIGem::Build);
    }
}

Node* UIGem::Build(engine::SceneTree&, Node* parent) {
    eui::Image* back = SceneLayout::Panel(parent, "UIGem", {}, {260.0f, 76.0f}, ArtPaths::UI::kGemCounter);
    back->raycastTarget = false;
    Node* root = back->node();
    auto* view = root->AddBehaviour<UIGem>();
    eui::Image* icon =
        SceneLayout::Panel(root, "Icon", {-96.0f, 0.0f}, {56.0f, 56.0f}, ArtPaths::Field::kGem);
    icon->raycastTarget = false;
    view->m_imgGem = icon;
    eui::Text* count = SceneLayout::Label(root, "Count", {4.0f, 0.0f}, {140.0f, 56.0f}, "0", 34.0f,
                                          engine::Color::White(), true);
    count->wrap = false;
    view->m_textGem = count;
    eui::Image* plus =
        SceneLayout::Panel(root, "shop", {112.0f, 0.0f}, {60.0f, 60.0f}, ArtPaths::UI::kButtonRound);
    SceneLayout::Panel(plus->node(), "Icon", {}, {34.0f, 34.0f}, ArtPaths::UI::kIconPlus)->raycastTarget =
        false;
    view->m_btnShop = plus->node()->AddBehaviour<eui::Button>();
    view->m_objPlus = plus->node();
    eui::Text* change = SceneLayout::Label(root, "Change", {4.0f, -58.0f}, {160.0f, 44.0f}, "", 30.0f,
                                           engine::Color::FromHex(0x7CFF9B), true);
    change->wrap = false;
    // Stays hidden until Draw finds a difference, and only if m_isChangeEffect is on.
    change->node()->SetActive(false);
    view->m_textChange = change;
    return root;
}
