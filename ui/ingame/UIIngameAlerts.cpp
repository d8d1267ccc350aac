/*
 * Shows two notices over the field: a danger badge and a message that more rows are coming. The
 * danger badge mirrors the active state of a node handed to Build and is polled each frame, while
 * the rows message is decided on game state changes. Update also pulses whichever is visible, and
 * language changes refit both labels.
 */
#include "ui/ingame/UIIngameAlerts.h"

#include "art/ArtPaths.h"
#include "ingame/IngameData.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "ui/ingame/IngameKeys.h"
#include "ui/ingame/IngameLayout.h"

#include <cmath>

namespace eui = engine::ui;
using engine::Node;
namespace L = IngameLayout;

UIIngameAlerts* UIIngameAlerts::Build(Node* parent, Node* alertDie) {
    Node* root = eui::CreateStretchNode(parent, "Alerts");
    root->SetActive(false);  // wakes once whole
    auto* alerts = root->AddBehaviour<UIIngameAlerts>();
    // Only watched, never switched from here; its visibility decides the danger badge.
    alerts->m_objAlertDie = alertDie;

    // Under the top bar on the left, opposite the gem balance.
    Node* danger = eui::CreateRectNode(root, "Danger", {150.0f, -190.0f}, {260.0f, 58.0f}, {0.0f, 1.0f});
    eui::Image* back = L::Picture(danger, "Back", {}, {260.0f, 58.0f}, ArtPaths::UI::kButtonSecondary);
    back->color = L::kDanger;
    L::Picture(danger, "Mark", {-100.0f, 0.0f}, {40.0f, 40.0f}, ArtPaths::Field::kEndAlert);
    alerts->m_textDanger =
        L::Label(danger, "Text", {20.0f, 1.0f}, {190.0f, 44.0f}, 30.0f, engine::Color::White());
    // Lets Update fade the badge's picture, mark and text together through one alpha.
    danger->AddBehaviour<eui::CanvasGroup>();
    danger->SetActive(false);
    alerts->m_objDanger = danger;

    Node* coming = eui::CreateRectNode(root, "RowsComing", {0.0f, 120.0f}, {520.0f, 150.0f});
    alerts->m_textRowsComing = L::Label(coming, "Text", {0.0f, 30.0f}, {520.0f, 56.0f}, 40.0f, L::kTextSoft);
    eui::Image* arrow =
        L::Picture(coming, "Arrow", {0.0f, -34.0f}, {56.0f, 56.0f}, ArtPaths::Field::kAimArrow);
    // Turns the shared aim arrow picture half way round for this notice.
    arrow->node()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    arrow->color = L::kTextSoft;
    coming->AddBehaviour<eui::CanvasGroup>();
    coming->SetActive(false);
    alerts->m_objRowsComing = coming;
    // OnEnable fills the labels and judges the rows notice, so everything it touches has to be
    // stored before this.
    root->SetActive(true);
    return alerts;
}

bool UIIngameAlerts::IsFieldWaiting() {
    const GameTileGrid& grid = Data::Ingame::m_arrayTiles;
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            const GameTilePtr& tile = grid.Get(x, y);
            // One brick anywhere settles the answer, so the scan stops there; empty cells and
            // other tiles are passed over.
            if (tile && tile->IsBrick()) {
                return false;
            }
        }
    }
    // A field without bricks counts as waiting only while mission bricks remain in the list. With
    // that list empty too, nothing more is announced.
    return !Data::Ingame::m_listMissionBrick.empty();
}

void UIIngameAlerts::OnEnable() {
    m_stateToken = Controller::Ingame::m_eventChangeGameState.Add([this] { ChangeGameState(); });
    m_languageToken = Controller::Setting::m_eventChangeLanguage.Add([this] { ChangeLanguage(); });
    // Both handlers are run by hand once, since a language or state change made before subscribing
    // would otherwise be missed.
    ChangeLanguage();
    ChangeGameState();
}

void UIIngameAlerts::OnDisable() {
    // Both handlers capture a bare `this`, so they are removed before the view can go away.
    Controller::Ingame::m_eventChangeGameState.Remove(m_stateToken);
    Controller::Setting::m_eventChangeLanguage.Remove(m_languageToken);
    m_stateToken = 0;
    m_languageToken = 0;
}

void UIIngameAlerts::ChangeGameState() {
    // Judged when the round waits for the shot; the field is still while it does.
    const bool ready = Data::Ingame::m_state == GAME_STATE::READY;
    if (m_objRowsComing) {
        // Any state other than READY hides the message, even when the field is still empty.
        m_objRowsComing->SetActive(ready && IsFieldWaiting());
    }
}

void UIIngameAlerts::ChangeLanguage() {
    if (m_textDanger) {
        L::SetFitted(*m_textDanger, L::Translate(IngameKeys::kDanger), 30.0f);
    }
    if (m_textRowsComing) {
        // The size given matches the one used in Build, so each language is fitted from the full
        // size rather than from an earlier fitted one.
        L::SetFitted(*m_textRowsComing, L::Translate(IngameKeys::kRowsComing), 40.0f);
    }
}

void UIIngameAlerts::Update() {
    m_elapsed += engine::Time::deltaTime();
    // Looks at the whole hierarchy, so hiding a parent of the watched node clears the badge as
    // well.
    const bool danger = m_objAlertDie && m_objAlertDie->activeInHierarchy();
    // Switches only on a difference, which avoids setting the same state every frame.
    if (m_objDanger && m_objDanger->activeSelf() != danger) {
        m_objDanger->SetActive(danger);
    }
    // Both pulse gently: they are notices, not decorations.
    const float pulse = 0.75f + 0.25f * std::sin(m_elapsed * 6.0f);
    // The alpha moves between 0.5 and 1, so a notice never disappears completely, and repeats
    // about every 1.05 seconds.
    if (danger) {
        if (auto* g = m_objDanger->GetBehaviour<eui::CanvasGroup>()) {
            g->alpha = pulse;
        }
    }
    if (m_objRowsComing && m_objRowsComing->activeSelf()) {
        if (auto* g = m_objRowsComing->GetBehaviour<eui::CanvasGroup>()) {
            g->alpha = pulse;
        }
        if (Node* arrow = m_objRowsComing->Find("Arrow")) {
            // The arrow dips from y -34 to -44 and back. The absolute value of a sine at half the
            // pulse's rate repeats just as often, so the dip and the pulse keep a fixed rhythm.
            arrow->SetLocalPosition({0.0f, -34.0f - 10.0f * std::fabs(std::sin(m_elapsed * 3.0f)), 0.0f});
        }
    }
}
