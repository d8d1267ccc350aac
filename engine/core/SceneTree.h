#pragma once

#include "engine/core/Node.h"
#include "engine/core/SlotTable.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

// Builds the nodes of a scene under the tree's roots.
using SceneFactory = std::function<void(SceneTree&)>;
// Builds a view under `parent` (null: a root) and returns its top node.
using TemplateFactory = std::function<Node*(SceneTree&, Node* parent)>;

// Scenes and view templates by name, shared by every tree (registered once at start-up).
class Registry {
public:
    static void RegisterScene(std::string name, SceneFactory factory);
    static bool HasScene(std::string_view name);
    static void RegisterTemplate(std::string name, TemplateFactory factory);
    static bool HasTemplate(std::string_view name);
    static const SceneFactory* FindScene(std::string_view name);
    static const TemplateFactory* FindTemplate(std::string_view name);
};

// Owns every node, drives the behaviours and the routines, applies removals and scene loads at
// the end of the frame. One tree is current at a time (the newest one made).
class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    static SceneTree* Current();

    Node* CreateNode(std::string name, Node* parent = nullptr);
    // A view from a registered template; null (with a log line) when the name is unknown.
    Node* Instantiate(std::string_view templateName, Node* parent = nullptr);
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    Node* GetRoot(int index) const;
    // First root whose name matches the path's first part, then down the path ("Main/UI/Canvas").
    Node* Find(std::string_view path) const;

    // A root marked here is kept when another scene loads.
    void DontDestroyOnLoad(Node* node);
    // Applied at the end of the frame: every node not kept is destroyed, then the scene is built.
    // False when no scene of that name is registered.
    bool LoadScene(std::string_view name);
    // Builds the scene at once (start-up and tests).
    bool LoadSceneNow(std::string_view name);
    const std::string& activeScene() const { return m_activeScene; }

    void Destroy(Node* node);
    void Destroy(Behaviour* behaviour);

    RoutineScheduler& routines() { return m_routines; }
    // The slots behind every Ref to this tree's nodes, behaviours and physics world.
    SlotTable& slots() { return m_slots; }

    // Callbacks run from a walk over child lists (activation, teardown) must not reorder those
    // lists under the walk: while one runs, SetParent and sibling moves are queued and done, in
    // the order asked, when the outermost walk ends (a node or parent gone by then is skipped).
    bool hierarchyBlocked() const { return m_blocked > 0; }
    // Held by such a walk (any walk over child lists that calls game code).
    class WalkBlock {
    public:
        explicit WalkBlock(SceneTree& tree) : m_tree(tree) { ++m_tree.m_blocked; }
        ~WalkBlock();
        WalkBlock(const WalkBlock&) = delete;
        WalkBlock& operator=(const WalkBlock&) = delete;

    private:
        SceneTree& m_tree;
    };

    // Frame phases, called by the frame loop in this order.
    void FixedUpdate();    // behaviours' FixedUpdate (before the physics step)
    void FixedRoutines();  // routines waiting for the step (after its contacts were delivered)
    void Update();         // Start where due, Update, then the frame and time routines
    void LateUpdate();
    void EndFrame();  // removals, then a requested scene load

    // Every live behaviour, in the order they were added (for physics and rendering walks).
    template <class Fn>
    void ForEachBehaviour(Fn&& fn) const {
        for (Behaviour* b : m_behaviours) {
            if (b) {
                fn(*b);
            }
        }
    }

private:
    friend class Node;
    friend class Behaviour;

    // Behaviours taking part in one phase, in registration order; insertions and removals during a
    // walk bump `version`, so the walk finds its place again by sequence number.
    struct PhaseList {
        std::vector<Behaviour*> items;
        std::uint32_t version = 0;
        void Insert(Behaviour* b);
        void Remove(Behaviour* b);
    };
    template <class Fn>
    void Walk(PhaseList& list, Fn&& call);

    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    // Puts `b` in exactly the phase lists its state asks for; called whenever its enabled,
    // active-in-hierarchy, started or destroying state changes.
    void Refresh(Behaviour* b);
    struct DeferredMove {
        Ref<Node> node;
        Ref<Node> parent;  // SetParent: the new parent (null with toRoot)
        int siblingIndex = 0;
        bool isSiblingMove = false;
        bool toRoot = false;
        bool worldPositionStays = true;
    };
    void Defer(const DeferredMove& move);
    void ApplyDeferredMoves();
    void DestroyNow(Node* node);
    void FlushDestroyed();
    void ApplySceneLoad();

    SlotTable m_slots;  // first in, last out: every node and behaviour frees its slot before it goes
    std::vector<std::unique_ptr<Node>> m_roots;
    std::vector<Behaviour*> m_behaviours;
    PhaseList m_startList;  // active, enabled and not yet started
    PhaseList m_fixedList;
    PhaseList m_updateList;
    PhaseList m_lateList;
    std::uint64_t m_nextSeq = 1;
    std::vector<Ref<Node>> m_pendingNodes;
    std::vector<Ref<Behaviour>> m_pendingBehaviours;
    RoutineScheduler m_routines;
    std::string m_activeScene;
    std::string m_requestedScene;
    SceneTree* m_previous = nullptr;
    std::vector<DeferredMove> m_deferredMoves;
    int m_blocked = 0;
    bool m_applyingMoves = false;
    bool m_hasHoles = false;
};

}  // namespace engine
