#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}

// What the field alone does not say: a red warning while a brick stands one row above the bottom
// line (as long as the round's end-line alert is up), and, when the visible field is empty but
// rows still wait above it, a cue that more bricks are on their way.
class UIIngameAlerts : public engine::Behaviour {
public:
    engine::Ref<engine::Node> m_objDanger;
    engine::Ref<engine::ui::Text> m_textDanger;
    engine::Ref<engine::Node> m_objRowsComing;
    engine::Ref<engine::ui::Text> m_textRowsComing;
    // The round's end-line alert; the warning follows it.
    engine::Ref<engine::Node> m_objAlertDie;

    static UIIngameAlerts* Build(engine::Node* parent, engine::Node* alertDie);

    // Whether the field shows no brick while bricks that must go are left (they wait above).
    static bool IsFieldWaiting();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ChangeGameState();
    void ChangeLanguage();

private:
    engine::Event::Token m_stateToken = 0;
    engine::Event::Token m_languageToken = 0;
    float m_elapsed = 0.0f;
};
