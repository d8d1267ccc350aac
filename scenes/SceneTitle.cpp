#include "scenes/SceneTitle.h"

#include "art/ArtPaths.h"
#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/ControllerUser.h"
#include "progress/ProgressRecords.h"
#include "round/SceneGame.h"
#include "ui/SceneLayout.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

#include <string>

using engine::Node;
using engine::SceneTree;
namespace eui = engine::ui;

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
    return root;
}

void SceneTitle::Start() {
    StartRoutine(Run());
}

engine::Routine SceneTitle::Run() {
    if (Node* n = m_objBlack.Get()) {
        n->SetActive(true);
    }
    if (Node* n = m_objGauge.Get()) {
        n->SetActive(false);
    }
    Controller::User::CheckNewDate();
    if (SaveLocalUserData* local = progress::LocalUserSave()) {
        local->isFirstPlay = false;  // written with the next save
    }
    co_await engine::WaitForSeconds(kWaitSeconds);

    const auto open = Data::Level::GetLastOpenLevelData();
    Controller::Ingame::SetLevel(open ? open->level : 1);
    if (!Controller::Ingame::InitData()) {
        // The game scene tries the level again and says what it does instead.
        engine::Log::Error(engine::Format("title: level {0} cannot be built", Data::Ingame::level));
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetScene<SceneGame>(false);
    }
}
