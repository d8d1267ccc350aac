/*
 * Builds the title scene's node tree and runs the start-up sequence on it as one routine. Build
 * creates the cover, the gauge and the hidden mode buttons; Start launches Run, which reads the
 * save, offers the buttons to a returning player and then starts either a run or the level game.
 * The click handlers and Run meet only in m_choice: a click writes it and Run polls it once a
 * frame. OnDestroy takes the handlers off again.
 */
#include "scenes/SceneTitle.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressRecords.h"
#include "round/EndlessBoot.h"
#include "round/SceneGame.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/TranslateKeys.h"
#include "ui/TranslateManager.h"
#include "ui/UIManager.h"

#include <string>

using engine::Node;
using engine::SceneTree;
namespace eui = engine::ui;

namespace {

// One row is used twice: Build creates a button from it, and ShowModes finds that button again by
// the same name to wire its click.
struct ModeButton {
    const char* name;  // the node name, the driver's button name
    std::string_view label;
    float y;
    int choice;  // 0 levels, 1 endless, 2 daily
};
// The rows are 140 apart and Build makes each button 116 tall, so 24 stays free between
// neighbours. A new row needs its own y and a choice that ShowModes maps.
constexpr ModeButton kModeButtons[] = {
    {"play", TranslateKeys::kPlay, 140.0f, 0},
    {"endless", TranslateKeys::kEndless, 0.0f, 1},
    {"daily", TranslateKeys::kDaily, -140.0f, 2},
};

}  // namespace

void SceneTitle::Register() {
    engine::Registry::RegisterScene(std::string(SceneName), [](SceneTree& tree) { Build(tree); });
}

Node* SceneTitle::Build(SceneTree& tree) {
    Node* root = tree.CreateNode(std::string(SceneName));
    root->AddBehaviour<eui::Canvas>()->sound = &SoundManager::Cues();
    Node* black = eui::CreateStretchNode(root, "Black");
    black->AddBehaviour<eui::Image>()->color = engine::Color::Black();
    eui::Image* gauge =
        SceneLayout::Panel(root, "Gauge", {0.0f, -600.0f}, {480.0f, 40.0f}, ArtPaths::UI::kGaugeBar);
    gauge->node()->SetActive(false);
    auto* view = root->AddBehaviour<SceneTitle>();
    view->m_objBlack = black;
    view->m_objGauge = gauge->node();

    Node* modes = eui::CreateStretchNode(root, "Modes");
    for (const ModeButton& mode : kModeButtons) {
        eui::Text* label = nullptr;
        SceneLayout::ButtonWithLabel(modes, mode.name, {0.0f, mode.y}, {460.0f, 116.0f},
                                     ArtPaths::UI::kButtonPrimary, "", &label);
        label->wrap = false;
        TranslateManager::Instance().SetText(*label, mode.label);
    }
    // Stays hidden until ShowModes, which Run calls for returning players only.
    modes->SetActive(false);
    view->m_objModes = modes;
    return root;
}

void SceneTitle::Start() {
    StartRoutine(Run());
}

void SceneTitle::ShowModes() {
    Node* modes = m_objModes.Get();
    if (!modes) {
        return;
    }
    modes->SetActive(true);
    // The handlers hold a Ref instead of a bare this and test it on each click, because a button's
    // event could still fire after this behaviour is gone.
    engine::Ref<SceneTitle> self(this);
    for (const ModeButton& mode : kModeButtons) {
        Node* node = modes->Find(mode.name);
        eui::Button* button = node ? node->GetBehaviour<eui::Button>() : nullptr;
        if (!button) {
            continue;
        }
        // Choice is private to the class, so the table outside it carries an int. 0 gives Levels,
        // 1 gives Endless and whatever is left, here the 2 of "daily", gives Daily.
        const Choice choice = mode.choice == 0   ? Choice::Levels
                              : mode.choice == 1 ? Choice::Endless
                                                 : Choice::Daily;
        m_wires.emplace_back(button, button->onClick.Add([self, choice] {
            // The first click wins: once m_choice is set, a click on another button changes
            // nothing.
            if (SceneTitle* title = self.Get(); title && title->m_choice == Choice::None) {
                title->m_choice = choice;
            }
        }));
    }
}

void SceneTitle::OnDestroy() {
    for (auto& [button, token] : m_wires) {
        // A button may be destroyed before this behaviour; its Ref is then null and there is no
        // handler left to remove.
        if (eui::Button* b = button.Get()) {
            b->onClick.Remove(token);
        }
    }
    m_wires.clear();
}

engine::Routine SceneTitle::Run() {
    if (Node* n = m_objBlack.Get()) {
        n->SetActive(true);
    }
    if (Node* n = m_objGauge.Get()) {
        n->SetActive(false);
    }
    const SaveLocalUserData* before = progress::LocalUserSave();
    // Worked out before isFirstPlay is cleared below; read afterwards, a first start would look
    // like a returning one. A missing save counts as a first start.
    const bool returning = before && !before->isFirstPlay;
    Controller::User::CheckNewDate();
    if (SaveLocalUserData* local = progress::LocalUserSave()) {
        local->isFirstPlay = false;  // written with the next save
    }
    co_await engine::WaitForSeconds(kWaitSeconds);

    if (returning) {
        // A first start goes straight into level 1; later starts may pick a run first.
        ShowModes();
        // If the buttons come up at time 10.0, the wait ends at the first frame at or after 13.0,
        // or earlier once a choice is seen.
        const double until = engine::Time::time() + kChoiceSeconds;
        while (m_choice == Choice::None && engine::Time::time() < until) {
            co_await engine::NextFrame();
        }
    }
    // Levels, and None after a timeout or on a first start, both fall through to the level start
    // below.
    if (m_choice == Choice::Endless || m_choice == Choice::Daily) {
        EndlessBoot::PlayRun(m_choice == Choice::Endless ? RUN_MODE::ENDLESS : RUN_MODE::DAILY);
        co_return;
    }

    const auto open = Data::Level::GetLastOpenLevelData();
    // With no open level on record, play starts at level 1.
    Controller::Ingame::SetLevel(open ? open->level : 1);
    if (!Controller::Ingame::InitData()) {
        // The game scene tries the level again and says what it does instead.
        engine::Log::Error(engine::Format("title: level {0} cannot be built", Data::Ingame::level));
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetScene<SceneGame>(false);
    }
}
