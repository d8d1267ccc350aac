#pragma once

#include "data/DataRecords.h"

#include "engine/core/Ref.h"
#include "ui/meta/MetaPopup.h"

#include <functional>
#include <memory>

namespace engine {
class Node;
class SceneTree;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// Announces a background a clear has just opened: apply it now or later. After the close,
// however it came about, the close action runs once (the level flow shows the next one).
class UIPopupGetNewBG : public MetaPopup {
public:
    static constexpr const char* kTemplateName = "UIPopupGetNewBG";

    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::ui::Text> m_textExplain;
    engine::Ref<engine::ui::Button> m_btnApply;
    engine::Ref<engine::ui::Text> m_textApply;
    engine::Ref<engine::ui::Button> m_btnLater;
    engine::Ref<engine::ui::Text> m_textLater;

    void SetData(std::shared_ptr<BackgroundData> bg, std::function<void()> onClose);
    void OnClickApply();

    void SetTranslate() override;
    void OnCompleteCloseAniamtion() override;
    void OnDisable() override;

    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

protected:
    void WireButtons() override;

private:
    void RunCloseAction();

    std::shared_ptr<BackgroundData> m_data;
    std::function<void()> m_onClose;
};
