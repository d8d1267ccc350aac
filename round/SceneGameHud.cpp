/*
 * Draws the level and score labels and hides timed notices. Build creates the two labels and fills
 * them, and from then on the score event drives Refresh, which rewrites a label only when its
 * number differs from the one last shown.
 */
#include "round/SceneGameHud.h"

#include "ingame/IngameData.h"

#include "engine/core/Format.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/render/TextRenderer.h"
#include "engine/time/Time.h"
#include "ui/TranslateManager.h"

#include <charconv>
#include <string>

namespace {

// "12,345" into `out`, reusing its storage: the score changes with every brick.
void FormatScore(int score, std::string& out) {
    // An int has at most 10 digits, so 16 characters are enough and the error code can be ignored.
    // The value is widened before negating because the smallest int has no positive counterpart.
    char digits[16];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof(digits), score < 0 ? -static_cast<long long>(score) : score);
    (void)ec;
    const int count = static_cast<int>(end - digits);
    out.clear();
    if (score < 0) {
        out.push_back('-');
    }
    for (int k = 0; k < count; ++k) {
        // A comma goes in wherever a multiple of three digits is left. For 12345, count is 5 and
        // at k = 2 three remain, giving 12,345.
        if (k > 0 && (count - k) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[k]);
    }
}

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
    // Needed once the labels are set: a Refresh without them skips both and records nothing as
    // shown.
    hud->Refresh();
    return hud;
}

void SceneGameHud::OnEnable() {
    // The event copies its callback at every score change: a bare pointer keeps that copy off the
    // heap, and OnDisable takes the callback away before this view can go.
    m_scoreToken = Controller::Ingame::m_eventChangeScore.Add([this] { Refresh(); });
    // Catches up on score changes that fired while the bar was disabled and not listening.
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
        FormatScore(score, m_textScore->text);
    }
}

// Counts from the last enable, since OnEnable sets the time back to zero; showing the node again
// gives it the full m_showTime.
void SceneGameAutoHide::Update() {
    m_elapsed += engine::Time::deltaTime();
    if (m_elapsed >= m_showTime) {
        node()->SetActive(false);
    }
}
