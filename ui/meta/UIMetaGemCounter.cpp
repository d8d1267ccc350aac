/*
 * Keeps a gem label in step with the saved balance while the counter is enabled. OnEnable
 * subscribes to the gem event and draws the balance at once, and OnDisable unsubscribes. Show can
 * put another number on the label, which stays until the next event or ShowBalance replaces it.
 */
#include "ui/meta/UIMetaGemCounter.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerUser.h"
#include "ui/ingame/IngameLayout.h"

namespace eui = engine::ui;

namespace {
int Balance() {
    const auto& save = Data::User::userData.saveData;
    // Without save data the balance reads as 0.
    return save ? save->gem : 0;
}
}  // namespace

void UIMetaGemCounter::OnEnable() {
    engine::Ref<UIMetaGemCounter> self(this);
    // The callback holds a Ref, not a bare pointer, and does nothing once the counter is gone.
    m_token = Controller::User::m_eventChangeGem.Add([self] {
        if (UIMetaGemCounter* c = self.Get()) {
            c->ShowBalance();
        }
    });
    // No events arrive while the counter is disabled, so the label may be out of date by now.
    ShowBalance();
}

void UIMetaGemCounter::OnDisable() {
    Controller::User::m_eventChangeGem.Remove(m_token);
    m_token = 0;
}

void UIMetaGemCounter::ShowBalance() {
    Show(Balance());
}

void UIMetaGemCounter::Show(int gems) {
    m_shown = gems;
    IngameLayout::FormatThousands(gems, m_buffer);
    if (eui::Text* t = m_textCount.Get()) {
        t->text = m_buffer;
    }
}

engine::Vector3 UIMetaGemCounter::GemWorldPosition() const {
    const eui::Image* gem = m_imgGem.Get();
    // Without the gem icon the target is the counter's own position.
    return gem ? gem->node()->position() : node()->position();
}

UIMetaGemCounter* UIMetaGemCounter::Build(engine::Node* parent, engine::Vector2 position) {
    eui::Image* pill =
        IngameLayout::Picture(parent, "GemCounter", position, {240.0f, 64.0f}, ArtPaths::Meta::kGemPill);
    auto* counter = pill->node()->AddBehaviour<UIMetaGemCounter>();
    counter->m_imgGem =
        IngameLayout::Picture(pill->node(), "Gem", {-84.0f, 2.0f}, {52.0f, 52.0f}, ArtPaths::Field::kGem);
    eui::Text* count = IngameLayout::Label(pill->node(), "Count", {22.0f, 0.0f}, {160.0f, 50.0f}, 34.0f,
                                           IngameLayout::kGemColour, true);
    counter->m_textCount = count;
    return counter;
}
