#pragma once

#include "ingame/FieldRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// Base of the field item view, without drawing. Item views are pooled by the field manager: a
// view is bound with SetData when an item enters the field, follows it at each turn change
// (SetNextRound), fades out with ShowHideEffect when the item leaves, and waits switched off in
// the pool for the next item. The drawn view derives from it.
class GameBuffItem : public engine::Behaviour {
public:
    using ActionCollisionBuff = std::function<void(const std::shared_ptr<GameBuffData>& buff)>;

    virtual void SetData(std::shared_ptr<GameBuffData> buffData, ActionCollisionBuff actionCollisionBuff);
    // Drops the record when the view goes back to the pool.
    void Unbind();
    // A ball entered the trigger area. The drawn view calls this from its trigger callback and
    // then plays the item's own response (laser flash, teleport, ...).
    void OnBallEnter();
    virtual void SetNextRound();
    // Fade-out of every picture; the routine ends when they are transparent. Overrides must not
    // touch the view after it is gone: check a Ref to it after every wait.
    virtual engine::Routine ShowHideEffect();

    // An entry gate's exit (null: none in the field, no teleport).
    void SetGateOut(GameBuffItem* exit) { m_transGateOut = exit; }
    GameBuffItem* gateOut() const { return m_transGateOut.Get(); }

    // A new view from the template "GameBuffItem" under `parent`; a bare view (logged) when the
    // template is missing.
    static GameBuffItem* Create(engine::SceneTree& tree, engine::Node* parent);

    static constexpr float kHideTime = 0.3f;  // seconds of the fade-out

    const std::shared_ptr<GameBuffData>& buffData() const { return m_buffData; }
    int touchCount() const { return m_touchCount; }
    int nextRoundCount() const { return m_nextRoundCount; }
    int hideEffectCount() const { return m_hideEffectCount; }

protected:
    virtual void OnBuildLook() {}  // picture, ring, fan, gate look, laser beam
    virtual void OnTouched() {}    // the item's own response to a ball

    std::shared_ptr<GameBuffData> m_buffData;
    ActionCollisionBuff m_actionCollisionBuff;
    engine::Ref<GameBuffItem> m_transGateOut;
    int m_touchCount = 0;
    int m_nextRoundCount = 0;
    int m_hideEffectCount = 0;
};
