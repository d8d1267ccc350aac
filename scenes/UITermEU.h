#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

// The European consent view. The terms scene keeps it hidden (no rule shows it); when shown: the
// accept toggle starts off with the terms and welcome panels up. OK with the toggle on stores
// "TermEU" = 1 and goes to the title; OK with it off asks again on the withdraw panel, where No
// also stores "TermEU" = 1 and goes on and Yes returns to the terms. The policy button opens the
// privacy notice in the browser.
class UITermEU : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Toggle> m_toggleAccept;
    engine::Ref<engine::Node> m_objTerms;
    engine::Ref<engine::Node> m_objWelcome;
    engine::Ref<engine::Node> m_objWithdraw;
    engine::Ref<engine::ui::Button> m_btnOK;
    engine::Ref<engine::ui::Button> m_btnYes;
    engine::Ref<engine::ui::Button> m_btnNo;
    engine::Ref<engine::ui::Button> m_btnPolicy;

    void OnEnable() override;
    void OnDisable() override;

    void OnClickOK();
    void OnClickYes();
    void OnClickNo();
    void OnClickPolicy();

private:
    void ShowTerms(bool isTerms);
    void Accept();

    struct Wire {
        engine::Ref<engine::ui::Button> button;
        engine::Event::Token token;
    };
    std::vector<Wire> m_wires;
};
