/*
 * Builds a two-column popup with one tile per LANGUAGE_TYPE value from 0 to kLanguages - 1, stores
 * the tiles in m_items, and later walks that array both to refresh them and to hook up their
 * buttons.
 */
#include "ui/meta/UIPopupChangeLanguage.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/ControllerSetting.h"
#include "ui/meta/UILanguageItem.h"

namespace eui = engine::ui;
using engine::Node;

void UIPopupChangeLanguage::Refresh() {
    for (const auto& ref : m_items) {
        if (UILanguageItem* item = ref.Get()) {
            item->Refresh();
        }
    }
}

void UIPopupChangeLanguage::WireButtons() {
    for (const auto& ref : m_items) {
        UILanguageItem* item = ref.Get();
        if (!item) {
            continue;
        }
        // Copied out here so that the click handler holds the plain value and needs neither the
        // tile nor the popup when it runs.
        const LANGUAGE_TYPE language = item->language;
        Wire(item->m_button.Get(), [language] { Controller::Setting::ChangeLanguage(language); });
    }
}

void UIPopupChangeLanguage::RegisterTemplate() {
    engine::Registry::RegisterTemplate(kTemplateName, &UIPopupChangeLanguage::Build);
}

Node* UIPopupChangeLanguage::Build(engine::SceneTree& tree, Node* parent) {
    const MetaLayout::Frame f = MetaLayout::Build(tree, parent, kTemplateName, {680.0f, 1080.0f});
    auto* view = f.AddView<UIPopupChangeLanguage>();
    view->m_titleKey = "Normal346";
    view->m_backKey = BACK_KEY::CloseSilent;
    for (int i = 0; i < kLanguages; ++i) {
        UILanguageItem* item = UILanguageItem::Build(f.panel);
        const float x = i % 2 == 0 ? -158.0f : 158.0f;
        // Integer division puts two tiles on a row: i = 5 lands in row 2 on the right, at x = 158
        // and y = 390 - 2 * 114 = 162.
        const float y = 390.0f - static_cast<float>(i / 2) * 114.0f;
        eui::RectOf(item->node())->SetAnchoredPosition({x, y});
        item->SetData(static_cast<LANGUAGE_TYPE>(i));
        view->m_items[static_cast<std::size_t>(i)] = item;
    }
    f.Finish();
    return f.root;
}
