#pragma once

#include "engine/core/Ref.h"
#include "ui/meta/MetaPopup.h"

#include <array>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
class UILanguageItem;

// The language list: all sixteen languages, each named in itself. Choosing one changes the
// language at once, and every open view re-reads its texts.
class UIPopupChangeLanguage : public MetaPopup {
public:
    static constexpr const char* kTemplateName = "UIPopupChangeLanguage";
    static constexpr int kLanguages = 16;

    std::array<engine::Ref<UILanguageItem>, kLanguages> m_items;

    void Refresh() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void WireButtons() override;
};
