#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/ScrollList.h"

namespace engine::ui {
class Text;
class Toggle;
}  // namespace engine::ui

// The Korean consent view: the terms of use and the personal-data notice, each in a scroll view
// with its own toggle. Once both toggles are on they lock, and a second later the view stores
// "TermKR" = 1 and leaves for the title scene.
class UITermsKR : public engine::Behaviour {
public:
    static constexpr const char* kPersonalText = "Table/personal_KR";
    static constexpr const char* kUsedText = "Table/term_KR";
    static constexpr float kTextWidth = 540.0f;  // canvas units
    static constexpr float kCloseDelay = 1.0f;   // seconds of game time after the second toggle

    engine::Ref<engine::ui::Text> m_textUsed;
    engine::Ref<engine::ui::Text> m_textPersonal;
    engine::Ref<engine::ui::Toggle> m_toggleUsed;
    engine::Ref<engine::ui::Toggle> m_togglePersonal;
    // The scroll views the two texts sit in (set by the layout; optional).
    engine::Ref<engine::ui::ScrollList> m_scrollUsed;
    engine::Ref<engine::ui::ScrollList> m_scrollPersonal;

    // Stores the acceptance and changes to the title scene with a fade.
    void Close();
    bool IsClosing() const { return m_close.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    // One scroll view's single cell: the text, as tall as it needs.
    struct TextSource : engine::ui::ScrollListSource {
        engine::Ref<engine::ui::Text> text;
        float height = 0.0f;
        int GetCellCount() override { return text ? 1 : 0; }
        float GetCellHeight(int) override { return height; }
        engine::Node* CreateCell(engine::Node* content) override;
        void SetCellData(engine::Node*, int) override {}
    };

    void OnChangeToggle();
    void FitText(engine::ui::Text* text, engine::ui::ScrollList* list, TextSource& source);
    engine::Routine FitTexts();
    engine::Routine CloseLater();

    engine::Event::Token m_tokenUsed = 0;
    engine::Event::Token m_tokenPersonal = 0;
    engine::RoutineHandle m_close;
    TextSource m_sourceUsed;
    TextSource m_sourcePersonal;
};
