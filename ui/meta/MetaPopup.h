#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "ui/PopupBaseAnimation.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine
namespace engine::ui {
class Button;
class ScrollList;
class Text;
}  // namespace engine::ui
class UIMetaGemCounter;

// What the shop, list and settings popups share: the panel with its ribbon title, a `close`
// button, buttons wired only once the view is open, texts re-read when the language changes,
// and the back key acting only after the open animation.
class MetaPopup : public PopupBaseAnimation {
public:
    enum class BACK_KEY { CloseSilent, CloseWithSound, Later };

    engine::Ref<engine::ui::Text> m_textTitle;
    engine::Ref<engine::ui::Button> m_btnClose;
    engine::Ref<UIMetaGemCounter> m_gemCounter;
    std::string m_titleKey;
    BACK_KEY m_backKey = BACK_KEY::CloseWithSound;

    void OnEnable() override;
    void OnDisable() override;
    void AndroidBackKey() override;
    void AddButtonEvent() override;
    void RemoveButtonEvent() override;

    // Texts from the translation table; run when shown and on every language change.
    virtual void SetTranslate();
    // Redraws the popup's own state (items, counts); run when shown and after SetTranslate.
    virtual void Refresh() {}
    // The close button's action (and the back key's, by default).
    virtual void OnClickClose();

protected:
    // Wires a button for as long as the popup is open; its click runs only then.
    void Wire(engine::ui::Button* button, std::function<void()> action);
    // Subclasses wire their own buttons here (AddButtonEvent calls it).
    virtual void WireButtons() {}
    // Listens to an event while the popup is shown.
    void Listen(engine::Event& event, std::function<void()> action);
    static void PlayButtonSound();

private:
    struct WireRecord {
        engine::Ref<engine::ui::Button> button;
        engine::Event::Token token;
    };
    struct ListenRecord {
        engine::Event* event;
        engine::Event::Token token;
    };
    std::vector<WireRecord> m_wires;
    std::vector<ListenRecord> m_listens;
};

// Builders of the long game's popups on the 750 x 1624 reference canvas.
namespace MetaLayout {

struct Frame {
    engine::Node* root = nullptr;
    engine::Node* panel = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Button* close = nullptr;
    UIMetaGemCounter* gemCounter = nullptr;

    // Puts the view on the root and hands it the frame's parts.
    template <class T>
    T* AddView() const {
        T* view = root->AddBehaviour<T>();
        Bind(*view);
        return view;
    }
    void Bind(MetaPopup& view) const;
    // The shared open and close clips; call last.
    void Finish() const;
};

// The popup's root (safe area, fit), its panel, title ribbon and `close` button. `gemCounter`: a
// gem counter above the panel.
Frame Build(engine::SceneTree& tree, engine::Node* parent, const std::string& name, engine::Vector2 panelSize,
            bool gemCounter = false);
// A masked recycling list of `size` centred at `position` under `parent`; drags and the wheel scroll it.
engine::ui::ScrollList* List(engine::Node* parent, const std::string& name, engine::Vector2 position,
                             engine::Vector2 size);
// Sets a label from a translation key with the language's font, shrinking it to fit its box.
void SetText(engine::ui::Text* label, std::string_view key, float maxSize, float minSize);
void SetRaw(engine::ui::Text* label, const std::string& text, float maxSize, float minSize);

}  // namespace MetaLayout
