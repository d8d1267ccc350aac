/*
 * Gives popups a shared life cycle: showing one subscribes to the language change, sets the texts
 * and redraws, while its buttons are hooked up separately through AddButtonEvent. Both kinds of
 * subscription are stored with their tokens, and hiding the popup walks those records to undo
 * them. MetaLayout builds the nodes: Build makes the frame, Bind hands its parts to the view, and
 * Finish adds the animation.
 */
#include "ui/meta/MetaPopup.h"

#include "art/ArtPaths.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "ui/SoundManager.h"
#include "ui/TextFit.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/IngamePopupFrame.h"
#include "ui/meta/UIMetaGemCounter.h"

namespace eui = engine::ui;
using engine::Node;
using engine::Vector2;

void MetaPopup::OnEnable() {
    PopupBaseAnimation::OnEnable();
    // The handler holds a Ref and looks the popup up when it runs, so it does nothing once the
    // popup is gone.
    engine::Ref<MetaPopup> self(this);
    Listen(Controller::Setting::m_eventChangeLanguage, [self] {
        if (MetaPopup* p = self.Get()) {
            p->SetTranslate();
            p->Refresh();
        }
    });
    SetTranslate();
    Refresh();
}

void MetaPopup::OnDisable() {
    // Removal goes by token, so the list must stay complete until here; it is then cleared so that
    // the next OnEnable starts from nothing.
    for (const ListenRecord& l : m_listens) {
        l.event->Remove(l.token);
    }
    m_listens.clear();
    RemoveButtonEvent();
    PopupBaseAnimation::OnDisable();
}

void MetaPopup::Listen(engine::Event& event, std::function<void()> action) {
    // The record keeps the event's address, not a copy, so the event has to outlive the time the
    // popup is shown.
    m_listens.push_back({&event, event.Add(std::move(action))});
}

void MetaPopup::SetTranslate() {
    if (!m_titleKey.empty()) {
        MetaLayout::SetText(m_textTitle.Get(), m_titleKey, 44.0f, 26.0f);
    }
}

void MetaPopup::AndroidBackKey() {
    if (!IsOpenComplete()) {
        return;
    }
    // CloseSilent calls Close directly and so bypasses an overridden OnClickClose. The other two
    // values share one path: the sound, then OnClickClose, just as if the close button had been
    // chosen.
    switch (m_backKey) {
        case BACK_KEY::CloseSilent:
            Close();
            break;
        case BACK_KEY::CloseWithSound:
        case BACK_KEY::Later:
            PlayButtonSound();
            OnClickClose();
            break;
    }
}

void MetaPopup::OnClickClose() {
    Close();
}

void MetaPopup::PlayButtonSound() {
    SoundManager::Cues().Play("button");
}

void MetaPopup::Wire(eui::Button* button, std::function<void()> action) {
    if (!button) {
        return;
    }
    engine::Ref<MetaPopup> self(this);
    // The open check is made at click time, not at wiring time, so a button may be wired during
    // the open animation and still ignore clicks until it has finished.
    m_wires.push_back({button, button->onClick.Add([self, action = std::move(action)] {
                           if (MetaPopup* p = self.Get(); p && p->IsOpenComplete()) {
                               action();
                           }
                       })});
}

void MetaPopup::AddButtonEvent() {
    // Dropping the old wires first keeps a second call from running an action twice per click.
    RemoveButtonEvent();
    engine::Ref<MetaPopup> self(this);
    Wire(m_btnClose.Get(), [self] {
        if (MetaPopup* p = self.Get()) {
            p->OnClickClose();
        }
    });
    WireButtons();
}

void MetaPopup::RemoveButtonEvent() {
    for (WireRecord& w : m_wires) {
        // A button may have been destroyed before its popup lets go of it; its record is then
        // simply dropped.
        if (eui::Button* b = w.button.Get()) {
            b->onClick.Remove(w.token);
        }
    }
    m_wires.clear();
}

namespace MetaLayout {

Frame Build(engine::SceneTree& tree, Node* parent, const std::string& name, Vector2 panelSize,
            bool gemCounter) {
    IngamePopupFrame f =
        IngamePopupFrame::Build(tree, parent, name, panelSize, true, gemCounter ? 90.0f : 0.0f);
    Frame out;
    out.root = f.root;
    out.panel = f.panel;
    out.title = f.title;
    out.close = f.AddCloseButton("close");
    if (gemCounter) {
        // The counter sits near the panel's right edge and above its top: a 600 x 800 panel puts
        // it at (150, 474), 74 above the half height of 400.
        out.gemCounter =
            UIMetaGemCounter::Build(f.panel, {panelSize.x * 0.5f - 150.0f, panelSize.y * 0.5f + 74.0f});
    }
    return out;
}

void Frame::Bind(MetaPopup& view) const {
    view.m_textTitle = title;
    view.m_btnClose = close;
    view.m_gemCounter = gemCounter;
}

void Frame::Finish() const {
    // AddAnimation belongs to IngamePopupFrame, so a temporary one is filled with the three parts
    // Frame kept from Build.
    IngamePopupFrame f;
    f.root = root;
    f.panel = panel;
    f.title = title;
    f.AddAnimation();
}

eui::ScrollList* List(Node* parent, const std::string& name, Vector2 position, Vector2 size) {
    Node* viewport = eui::CreateRectNode(parent, name, position, size);
    viewport->AddBehaviour<eui::Mask>();
    // Clear, but it catches touches so a drag between the cells still scrolls.
    viewport->AddBehaviour<eui::Image>()->color = engine::Color::Clear();
    return viewport->AddBehaviour<eui::ScrollList>();
}

void SetText(eui::Text* label, std::string_view key, float maxSize, float minSize) {
    if (!label) {
        return;
    }
    TranslateManager::Instance().SetText(*label, key);
    TextFit::Fit(*label, maxSize, minSize);
}

void SetRaw(eui::Text* label, const std::string& text, float maxSize, float minSize) {
    if (!label) {
        return;
    }
    label->SetText(text);
    // The font is changed before fitting, since the fit has to measure the text in the font it
    // will be drawn with.
    TranslateManager::Instance().ChangeFont(*label);
    TextFit::Fit(*label, maxSize, minSize);
}

}  // namespace MetaLayout
