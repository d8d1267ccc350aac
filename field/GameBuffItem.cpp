/*
 * Binds a pooled item view to its record and touch callback, counts touches, turn changes and
 * fades, and makes new views from the template or bare.
 */
#include "field/GameBuffItem.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"

#include <utility>

// The gate exit is cleared here, so SetGateOut has to come after this call. OnBuildLook runs last
// because overrides read the record just stored.
void GameBuffItem::SetData(std::shared_ptr<GameBuffData> buffData, ActionCollisionBuff actionCollisionBuff) {
    m_buffData = std::move(buffData);
    m_actionCollisionBuff = std::move(actionCollisionBuff);
    m_transGateOut.Reset();
    OnBuildLook();
}

void GameBuffItem::Unbind() {
    m_buffData.reset();
    m_actionCollisionBuff = nullptr;
    m_transGateOut.Reset();
}

void GameBuffItem::OnBallEnter() {
    ++m_touchCount;
    if (m_actionCollisionBuff && m_buffData) {
        auto buff = m_buffData;  // the callback may send this view back to the pool
        m_actionCollisionBuff(buff);
    }
    // Runs after the callback, which may have unbound the view, so overrides cannot count on
    // m_buffData here.
    OnTouched();
}

void GameBuffItem::SetNextRound() {
    ++m_nextRoundCount;
}

engine::Routine GameBuffItem::ShowHideEffect() {
    ++m_hideEffectCount;
    co_await engine::WaitForSeconds(kHideTime);
}

GameBuffItem* GameBuffItem::Create(engine::SceneTree& tree, engine::Node* parent) {
    static bool logged = false;
    engine::Node* node =
        engine::Registry::HasTemplate("GameBuffItem") ? tree.Instantiate("GameBuffItem", parent) : nullptr;
    if (node) {
        if (auto* view = node->GetBehaviourInChildren<GameBuffItem>(true)) {
            return view;
        }
    } else {
        node = tree.CreateNode("GameBuffItem", parent);
    }
    if (!logged) {
        logged = true;
        engine::Log::Error(
            "item view template GameBuffItem is missing or has no item view; a bare view stands in");
    }
    // Also reached when the template has no item view; its node is then kept.
    return node->AddBehaviour<GameBuffItem>();
}
