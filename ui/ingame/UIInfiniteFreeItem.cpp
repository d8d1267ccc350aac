/*
 * Builds a badge with a translated word and an infinity mark, centred as a pair. Refresh sets the
 * text on enable and on each language change but only flags the layout; the next Update calls
 * Place, which measures the text and positions both parts.
 */
#include "ui/ingame/UIInfiniteFreeItem.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "ui/TranslateKeys.h"
#include "ui/ingame/IngameLayout.h"

#include <algorithm>

namespace L = IngameLayout;
namespace eui = engine::ui;

namespace {
constexpr float kIconWidth = 32.0f;
constexpr float kBaseY = 0.0f;
}  // namespace

UIInfiniteFreeItem* UIInfiniteFreeItem::Build(engine::Node* parent, const char* name) {
    engine::Node* n = eui::CreateRectNode(parent, name, {0.0f, -46.0f}, {112.0f, 34.0f});
    L::Picture(n, "Back", {}, {112.0f, 34.0f}, ArtPaths::UI::kButtonPrimary);
    n->SetActive(false);  // wakes once whole
    auto* view = n->AddBehaviour<UIInfiniteFreeItem>();
    view->m_text = L::Label(n, "Text", {0.0f, 1.0f}, {70.0f, 30.0f}, 24.0f, L::kTextDark);
    view->m_objIcon =
        L::Picture(n, "Infinity", {30.0f, kBaseY}, {kIconWidth, 16.0f}, ArtPaths::UI::kIconInfinity)->node();
    // Activation comes after the label and mark are stored, because OnEnable refreshes the text at
    // once.
    n->SetActive(true);
    return view;
}

void UIInfiniteFreeItem::OnEnable() {
    m_token = Controller::Setting::m_eventChangeLanguage.Add([this] { Refresh(); });
    Refresh();
}

void UIInfiniteFreeItem::OnDisable() {
    // Ends the subscription whose handler captures a bare `this`.
    Controller::Setting::m_eventChangeLanguage.Remove(m_token);
    m_token = 0;
}

void UIInfiniteFreeItem::Refresh() {
    if (m_text) {
        L::SetFitted(*m_text, L::Translate(TranslateKeys::kFree), 24.0f);
    }
    // Measuring is left to Update; several refreshes before it lead to a single placement.
    m_placePending = true;
}

void UIInfiniteFreeItem::Update() {
    if (m_placePending) {
        m_placePending = false;
        Place();
    }
}

void UIInfiniteFreeItem::Place() {
    if (!m_text || !m_objIcon) {
        return;
    }
    const float box = m_text->rectTransform() ? m_text->rectTransform()->size().x : 0.0f;
    // A text wider than its box counts as the box width, so the mark is never pushed further out
    // than that.
    const float width = std::min(m_text->preferredWidth(), box);
    // The pair is centred: the mark right of the text, the text moved left by half the mark.
    eui::RectOf(m_objIcon.Get())->SetAnchoredPosition({width * 0.5f + 3.0f, kBaseY});
    // For a text 50 wide the mark is centred at 28 and the text at -19: they cover 12 to 44 and
    // -44 to 6, a gap of 6 with equal reach on both sides.
    eui::RectOf(m_text->node())->SetAnchoredPosition({-(kIconWidth * 0.5f + 3.0f), 1.0f});
}
