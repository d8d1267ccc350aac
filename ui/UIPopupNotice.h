#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "ui/ButtonWires.h"
#include "ui/PopupBaseAnimation.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The generic message popup: a title, a message and either one OK button or Yes and No. The
// choice is recorded when a button is pressed (or CLOSE for the back key) and its callback runs
// once the close animation has ended and the popup has left the stack.
class UIPopupNotice : public PopupBaseAnimation {
public:
    enum class SELECT_TYPE {
        YES = 0,
        NO = 1,
        OK = 2,
        CLOSE = 3,
    };
    using Action = std::function<void()>;

    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textContents;
    engine::Ref<engine::ui::Button> m_btnYes;
    engine::Ref<engine::ui::Button> m_btnNo;
    engine::Ref<engine::ui::Button> m_btnOK;
    engine::Ref<engine::ui::Text> m_textYes;
    engine::Ref<engine::ui::Text> m_textNo;
    engine::Ref<engine::ui::Text> m_textOK;
    Action m_actionYes;
    Action m_actionNo;
    Action m_actionOK;
    Action m_actionClose;
    SELECT_TYPE m_selectType = SELECT_TYPE::CLOSE;

    // Called right after UIManager::OpenPopup<UIPopupNotice>(). `title` and `contents` come
    // translated; an empty button text takes the translation of Yes, No or OK.
    void SetData(bool isOK, const std::string& title, const std::string& contents, Action actionYes = {},
                 Action actionNo = {}, Action actionOK = {}, Action actionClose = {},
                 const std::string& strYes = {}, const std::string& strNo = {},
                 const std::string& strOK = {});

    void OnClickYes() { Choose(SELECT_TYPE::YES); }
    void OnClickNo() { Choose(SELECT_TYPE::NO); }
    void OnClickOK() { Choose(SELECT_TYPE::OK); }

    void AndroidBackKey() override;
    void AddButtonEvent() override;
    void RemoveButtonEvent() override;
    void OnCompleteCloseAniamtion() override;
    void OnEnable() override;

    // The "UIPopupNotice" view template.
    static void RegisterTemplate();
    static engine::Node* Build(engine::SceneTree& tree, engine::Node* parent);

private:
    void Choose(SELECT_TYPE type);

    ButtonWires m_wires;
};
