#pragma once

#include <cstddef>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class Node;
class SceneTree;
class Collider;
struct Collision;

// A script attached to a node. The tree calls, in this order:
//   Awake      once, when the node is first active in the hierarchy (at once if it already is);
//   OnEnable   each time the behaviour becomes enabled and its node active (right after Awake);
//   Start      once, before the first Update;
//   FixedUpdate after each physics step; Update once per frame; LateUpdate after every Update;
//   OnDisable  when the behaviour is disabled, its node deactivated, or before it is destroyed;
//   OnDestroy  once, at the end of the frame in which it or its node was destroyed (if it was awoken).
// Collision and trigger enters come after each physics step, before the fixed-step routines run.
class Behaviour : public Referable {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;

    Node* node() const { return m_node; }
    SceneTree* tree() const;
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines run on the tree's scheduler; they stop with this behaviour's node (deactivated or
    // destroyed) and with StopAllRoutines. Disabling the behaviour alone does not stop them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Removes only this behaviour at the end of the frame.
    void Destroy();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}

private:
    friend class Node;
    friend class SceneTree;

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_destroying = false;
    std::size_t m_slot = 0;  // index in the tree's behaviour list
};

}  // namespace engine
