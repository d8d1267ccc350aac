/*
 * Links a behaviour to its node's tree, which does the scheduling, routines and destruction.
 * Without a node these calls do nothing or return an empty result. SetEnabled keeps OnEnable and
 * OnDisable strictly paired through m_onEnableCalled.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"

namespace engine {

SceneTree* Behaviour::tree() const {
    return m_node ? m_node->tree() : nullptr;
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    if (m_node) {
        m_node->tree()->Refresh(this);
    }
    // On an inactive node or before Awake only the flag and the tree's view of it change; no hook
    // runs.
    if (!m_node || !m_node->activeInHierarchy() || !m_awoken) {
        return;
    }
    if (enabled && !m_onEnableCalled && !m_destroying) {
        // Set before the hook runs, so a SetEnabled call made inside it sees the right state.
        m_onEnableCalled = true;
        OnEnable();
    } else if (!enabled && m_onEnableCalled) {
        m_onEnableCalled = false;
        OnDisable();
    }
}

bool Behaviour::CanRunRoutines() const {
    return m_node && m_node->activeInHierarchy() && !m_destroying;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Like the engines it imitates: a routine cannot start on an inactive node, neither this
    // behaviour's nor that of the behaviour the routine belongs to.
    const Behaviour* owner = routine.boundOwner() ? routine.boundOwner() : this;
    // Both must be able to run: the caller and the behaviour the routine is bound to, which may
    // sit on another node.
    if (!CanRunRoutines() || !owner->CanRunRoutines()) {
        return {};
    }
    if (owner->tree() != tree()) {
        // Logged before the assert, whose default handler aborts.
        Log::Error("a routine of a behaviour in another scene tree was not started");
        PLINKORA_ASSERT(owner->tree() == tree(), "a routine starts in its own behaviour's tree");
        return {};
    }
    return m_node->tree()->routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (m_node) {
        m_node->tree()->routines().Stop(handle);
    }
    // The caller's handle is emptied even when there is no node.
    handle.Reset();
}

void Behaviour::StopAllRoutines() {
    if (m_node) {
        m_node->tree()->routines().StopOwnedBy(this);
    }
}

void Behaviour::Destroy() {
    if (m_node) {
        m_node->tree()->Destroy(this);
    }
}

}  // namespace engine
