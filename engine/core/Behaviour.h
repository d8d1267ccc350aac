#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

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
    bool isActiveAndEnabled() const { return m_enabled && m_node && m_node->activeInHierarchy(); }

    // Routines run on the tree's scheduler. A routine that is a member function of a behaviour
    // belongs to that one, any other to this one (see Routine); it stops when its owner's node is
    // deactivated or destroyed, its owner is destroyed or calls StopAllRoutines, or by its handle.
    // Disabling the owner alone does not stop it. Nothing starts (an empty handle) while this
    // behaviour or the routine's own cannot run routines.
    RoutineHandle StartRoutine(Routine routine);
    // Active in the hierarchy and not being destroyed.
    bool CanRunRoutines() const;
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

    // The per-frame phases a behaviour class overrides (see PhasesOf). The tree keeps a list per
    // phase of the behaviours taking part, so one that does not is never called for it.
    enum Phase : std::uint8_t { kStart = 1, kFixedUpdate = 2, kUpdate = 4, kLateUpdate = 8 };

private:
    friend class Node;
    friend class SceneTree;

    Node* m_node = nullptr;
    std::uint64_t m_seq = 0;    // registration order in the tree
    std::uint8_t m_phases = 0;  // Phase bits this class overrides
    std::uint8_t m_listed = 0;  // Phase bits of the tree's lists this one is in (kStart: not yet started)
    bool m_registered = false;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_destroying = false;
    std::size_t m_slot = 0;  // index in the tree's behaviour list
};

// The phases T overrides, seen from its own declarations: `&T::Update` names Behaviour's member
// unless some class between declares one. A name that cannot be looked up plainly (overloaded,
// private) counts as overridden, which only costs a call.
namespace detail {
template <class T, class = void>
struct OverridesFixedUpdate : std::true_type {};
template <class T>
struct OverridesFixedUpdate<T, std::void_t<decltype(&T::FixedUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>> {};
template <class T, class = void>
struct OverridesUpdate : std::true_type {};
template <class T>
struct OverridesUpdate<T, std::void_t<decltype(&T::Update)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>> {};
template <class T, class = void>
struct OverridesLateUpdate : std::true_type {};
template <class T>
struct OverridesLateUpdate<T, std::void_t<decltype(&T::LateUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>> {};
template <class T, class = void>
struct OverridesStart : std::true_type {};
template <class T>
struct OverridesStart<T, std::void_t<decltype(&T::Start)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>> {};
}  // namespace detail

template <class T>
constexpr std::uint8_t PhasesOf() {
    return static_cast<std::uint8_t>(
        (detail::OverridesStart<T>::value ? unsigned{Behaviour::kStart} : 0u) |
        (detail::OverridesFixedUpdate<T>::value ? unsigned{Behaviour::kFixedUpdate} : 0u) |
        (detail::OverridesUpdate<T>::value ? unsigned{Behaviour::kUpdate} : 0u) |
        (detail::OverridesLateUpdate<T>::value ? unsigned{Behaviour::kLateUpdate} : 0u));
}

template <class T, class... Args>
T* Node::AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    Attach(std::move(b), PhasesOf<T>());
    return raw;
}

}  // namespace engine
