/*
 * Builds a small badge whose label follows the chosen language. It subscribes to language changes
 * while enabled and redraws on each one, as well as on every enable.
 */
#include "ui/ingame/UIFreeItem.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "ui/TranslateKeys.h"
#include "ui/ingame/IngameLayout.h"

namespace L = IngameLayout;

UIFreeItem* UIFreeItem::Build(engine::Node* parent, const char* name) {
    engine::Node* n = engine::ui::CreateRectNode(parent, name, {0.0f, -46.0f}, {104.0f, 34.0f});
    L::Picture(n, "Back", {}, {104.0f, 34.0f}, ArtPaths::UI::kButtonPrimary);
    n->SetActive(false);  // wakes once whole
    auto* view = n->AddBehaviour<UIFreeItem>();
    view->m_text = L::Label(n, "Text", {0.0f, 1.0f}, {94.0f, 30.0f}, 24.0f, L::kTextDark);
    // Activated after m_text is set, because OnEnable calls Refresh, which skips a missing label.
    n->SetActive(true);
    return view;
}

void UIFreeItem::OnEnable() {
    m_token = Controller::Setting::m_eventChangeLanguage.Add([this] { Refresh(); });
    Refresh();
}

void UIFreeItem::OnDisable() {
    // The handler captures a bare `this`, so it must not outlive the enabled time.
    Controller::Setting::m_eventChangeLanguage.Remove(m_token);
    m_token = 0;
}

void UIFreeItem::Refresh() {
    if (m_text) {
        L::SetFitted(*m_text, L::Translate(TranslateKeys::kFree), 24.0f);
    }
}
