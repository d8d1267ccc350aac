#include "round/SceneGameHud.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/render/TextRenderer.h"
#include "engine/time/Time.h"
#include "round/IngameData.h"
#include "ui/TranslateManager.h"

namespace {

engine::TextRenderer* Label(engine::SceneTree& tree, engine::Node* parent, const char* name,
                            engine::Vector3 at, float size, engine::Color color) {
    engine::Node* n = tree.CreateNode(name, parent);
    n->SetPosition(at);
    auto* text = n->AddBehaviour<engine::TextRenderer>();
    text->fontSize = size;
    text->bold = true;
    text->color = color;
    text->sortingOrder = 200;
    return text;
}

}  // namespace

SceneGameHud* SceneGameHud::Build(engine::SceneTree& tree, engine::Node* parent, float y) {
    engine::Node* n = tree.CreateNode("Hud", parent);
    auto* hud = n->AddBehaviour<SceneGameHud>();
    hud->m_textLevel =
        Label(tree, n, "Level", {0.0f, y + 0.45f, 0.0f}, 0.34f, engine::Color::FromHex(0xB8C0FF));
    hud->m_textScore = Label(tree, n, "Score", {0.0f, y - 0.1f, 0.0f}, 0.6f, engine::Color::White());
    hud->Refresh();
    return hud;
}

void SceneGameHud::OnEnable() {
    engine::Ref<SceneGameHud> self(this);
    m_scoreToken = Controller::Ingame::m_eventChangeScore.Add([self] {
        if (SceneGameHud* hud = self.Get()) {
            hud->Refresh();
        }
    });
    Refresh();
}

void SceneGameHud::OnDisable() {
    Controller::Ingame::m_eventChangeScore.Remove(m_scoreToken);
    m_scoreToken = 0;
}

void SceneGameHud::Refresh() {
    const int level = Data::Ingame::level;
    if (m_textLevel && level != m_shownLevel) {
        m_shownLevel = level;
        m_textLevel->text =
            engine::Format("{0} {1}", TranslateManager::Instance().GetTranslateText("Normal23"), level);
    }
    const int score = Data::Ingame::score;
    if (m_textScore && score != m_shownScore) {
        m_shownScore = score;
        m_textScore->text = engine::Format("{0:N0}", score);
    }
}

void SceneGameAutoHide::Update() {
    m_elapsed += engine::Time::deltaTime();
    if (m_elapsed >= m_showTime) {
        node()->SetActive(false);
    }
}
