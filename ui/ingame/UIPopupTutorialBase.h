#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "ui/PopupBaseAnimation.h"

#include <string>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The base of the two tutorial popups: a picture, a title, an explanation and OK. OK (or the back
// key once fully open) closes it, and once it has gone the focus tutorial points at the button
// to press.
class UIPopupTutorialBase : public PopupBaseAnimation {
public:
    engine::Ref<engine::ui::Image> m_imgIcon;
    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Text> m_textExplain;
    engine::Ref<engine::ui::Button> m_btnOK;
    engine::Ref<engine::ui::Text> m_textOK;

    void OnClickOK();

    void OnEnable() override;
    void OnDisable() override;
    void AndroidBackKey() override;
    void AddButtonEvent() override;
    void RemoveButtonEvent() override;
    void OnCompleteCloseAniamtion() override;

protected:
    virtual void SetTranslate() = 0;
    // Opens the focus tutorial that follows.
    virtual void OpenFocus() = 0;
    // Shrinks the texts to their boxes after a change.
    void FitTexts();
    // The shared view under `parent` (root, panel, picture, texts, OK); the popup class is added
    // to the root by the caller, which then binds the parts.
    static engine::Node* BuildFrame(engine::SceneTree& tree, engine::Node* parent, const std::string& name);
    void BindParts(engine::Node& root);

private:
    engine::Event::Token m_languageToken = 0;
    engine::Event::Token m_clickToken = 0;
    bool m_isOK = false;
};
