/*
 * Runs a tree's behaviours phase by phase and holds back removals and scene loads until the end of
 * the frame. Registering a behaviour gives it a rising sequence number; Refresh then keeps it in
 * the sorted phase lists its state asks for, and Walk steps through those lists while callbacks
 * change them. Destroy marks its target, stops its routines and queues a weak reference;
 * FlushDestroyed later runs the callbacks first and frees second. Hierarchy moves asked for during
 * a guarded walk wait in a queue of their own.
 */
#include "engine/core/SceneTree.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
SceneTree* g_current = nullptr;

// Built on first use, so registration also works from static initialisers in other files, whatever
// their order. std::less<> lets find take a string_view without building a string.
std::map<std::string, SceneFactory, std::less<>>& Scenes() {
    static std::map<std::string, SceneFactory, std::less<>> scenes;
    return scenes;
}
std::map<std::string, TemplateFactory, std::less<>>& Templates() {
    static std::map<std::string, TemplateFactory, std::less<>> templates;
    return templates;
}

// OnDisable for a subtree about to go, parents first.
void RunTeardownCallbacks(Node& node, RoutineScheduler& routines) {
    // Goes by index and reads the size again at each step, because OnDisable may add behaviours or
    // children while the loops run.
    for (std::size_t k = 0; k < node.behaviours().size(); ++k) {
        Behaviour* b = node.behaviours()[k].get();
        routines.StopOwnedBy(b);
        if (b->enabled() && node.activeInHierarchy()) {
            b->SetEnabled(false);  // runs OnDisable when it was enabled
        }
    }
    for (int k = 0; k < node.childCount(); ++k) {
        RunTeardownCallbacks(*node.GetChild(k), routines);
    }
}
}  // namespace

void Registry::RegisterScene(std::string name, SceneFactory factory) {
    Scenes()[std::move(name)] = std::move(factory);
}
bool Registry::HasScene(std::string_view name) {
    return Scenes().find(name) != Scenes().end();
}
void Registry::RegisterTemplate(std::string name, TemplateFactory factory) {
    Templates()[std::move(name)] = std::move(factory);
}
bool Registry::HasTemplate(std::string_view name) {
    return Templates().find(name) != Templates().end();
}
// The pointer stays good while other names are registered, since map entries do not move;
// registering the same name again replaces the factory behind it.
const SceneFactory* Registry::FindScene(std::string_view name) {
    auto it = Scenes().find(name);
    return it == Scenes().end() ? nullptr : &it->second;
}
const TemplateFactory* Registry::FindTemplate(std::string_view name) {
    auto it = Templates().find(name);
    return it == Templates().end() ? nullptr : &it->second;
}

// Remembers the tree it displaces, so the destructor can make that one current again.
SceneTree::SceneTree() : m_previous(g_current) {
    g_current = this;
    m_routines.SetOwnerGate([](const Behaviour* owner) { return owner->CanRunRoutines(); });
}

SceneTree::~SceneTree() {
    // Callbacks for everything first, while every node still exists; then free it all.
    for (std::size_t k = 0; k < m_roots.size(); ++k) {
        m_roots[k]->MarkDestroying();
    }
    {
        WalkBlock block(*this);
        for (std::size_t k = 0; k < m_roots.size(); ++k) {
            RunTeardownCallbacks(*m_roots[k], m_routines);
        }
    }
    for (Behaviour* b : m_behaviours) {
        // The flag is cleared before the call, so OnDestroy runs once at most, and a behaviour
        // that never woke gets none.
        if (b && b->m_awoken) {
            b->m_awoken = false;
            b->OnDestroy();
        }
    }
    m_routines.StopAll();
    // Freed here and not by member destruction: the phase lists and the scheduler are declared
    // after m_roots, so they would be gone before the nodes.
    m_roots.clear();
    if (g_current == this) {
        g_current = m_previous;
    }
}

SceneTree* SceneTree::Current() {
    return g_current;
}

Node* SceneTree::CreateNode(std::string name, Node* parent) {
    std::unique_ptr<Node> node(new Node(this, std::move(name)));
    Node* raw = node.get();
    if (parent) {
        raw->m_parent = parent;
        // A node made under an inactive parent starts inactive; it has no behaviours yet, so no
        // callback is due.
        raw->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(node));
    } else {
        m_roots.push_back(std::move(node));
    }
    return raw;
}

Node* SceneTree::Instantiate(std::string_view templateName, Node* parent) {
    const TemplateFactory* factory = Registry::FindTemplate(templateName);
    if (!factory) {
        Log::Error("no view template named " + std::string(templateName));
        return nullptr;
    }
    return (*factory)(*this, parent);
}

Node* SceneTree::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) {
        return nullptr;
    }
    return m_roots[static_cast<std::size_t>(index)].get();
}

Node* SceneTree::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& r : m_roots) {
        if (r->name() == first && !r->m_destroying) {
            // The first live root of that name decides: if the rest of the path fails below it, a
            // later root with the same name is not tried.
            return r->Find(rest);
        }
    }
    return nullptr;
}

void SceneTree::DontDestroyOnLoad(Node* node) {
    while (node && node->parent()) {
        node = node->parent();  // only whole roots survive
    }
    if (node) {
        node->m_surviveLoads = true;
    }
}

bool SceneTree::LoadScene(std::string_view name) {
    if (!Registry::HasScene(name)) {
        Log::Error("no scene named " + std::string(name));
        return false;
    }
    // A later request before the load is applied replaces this one.
    m_requestedScene = std::string(name);
    return true;
}

bool SceneTree::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) {
        return false;
    }
    // Roots not marked to survive are destroyed inside this call, so a caller must not keep plain
    // pointers into the old scene.
    ApplySceneLoad();
    return true;
}

void SceneTree::Destroy(Node* node) {
    if (!node || node->m_destroying) {
        return;
    }
    node->MarkDestroying();
    // Nothing of a destroyed node runs any more, though it is freed only at the end of the frame.
    std::vector<Behaviour*> all;
    node->GetBehavioursInChildren<Behaviour>(all, true);
    for (Behaviour* b : all) {
        m_routines.StopOwnedBy(b);
    }
    // Queued as a Ref: when an ancestor in the same queue is freed first, this one resolves to
    // null and FlushDestroyed skips it.
    m_pendingNodes.emplace_back(node);
}

void SceneTree::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->m_destroying) {
        return;
    }
    behaviour->m_destroying = true;
    // With m_destroying set, Refresh wants no phase, so the behaviour leaves its lists at once,
    // even in the middle of a walk.
    Refresh(behaviour);
    m_routines.StopOwnedBy(behaviour);
    m_pendingBehaviours.emplace_back(behaviour);
}

SceneTree::WalkBlock::~WalkBlock() {
    if (--m_tree.m_blocked == 0) {
        m_tree.ApplyDeferredMoves();
    }
}

void SceneTree::Defer(const DeferredMove& move) {
    m_deferredMoves.push_back(move);
}

void SceneTree::ApplyDeferredMoves() {
    if (m_applyingMoves) {
        return;  // a move's own activation walk ended; the loop below goes on with the queue
    }
    m_applyingMoves = true;
    for (std::size_t k = 0; k < m_deferredMoves.size(); ++k) {
        // A copy, because callbacks run by the move may queue more moves, and the growing vector
        // would leave a reference dangling.
        const DeferredMove move = m_deferredMoves[k];
        Node* node = move.node.Get();
        Node* parent = move.parent.Get();
        // toRoot tells a null parent that was asked for from one destroyed while the move waited;
        // without it such a node would land among the roots.
        if (!node || (!move.isSiblingMove && !move.toRoot && !parent)) {
            continue;  // gone meanwhile
        }
        if (move.isSiblingMove) {
            node->SetSiblingIndex(move.siblingIndex);
        } else {
            node->SetParent(parent, move.worldPositionStays);
        }
    }
    m_deferredMoves.clear();
    m_applyingMoves = false;
}

void SceneTree::PhaseList::Insert(Behaviour* b) {
    // Sorting by sequence number gives a behaviour that is switched off and on its old place back:
    // 5 goes between 2 and 9, not to the end.
    auto it = std::lower_bound(items.begin(), items.end(), b->m_seq,
                               [](const Behaviour* x, std::uint64_t seq) { return x->m_seq < seq; });
    items.insert(it, b);
    ++version;
}

void SceneTree::PhaseList::Remove(Behaviour* b) {
    auto it = std::lower_bound(items.begin(), items.end(), b->m_seq,
                               [](const Behaviour* x, std::uint64_t seq) { return x->m_seq < seq; });
    // When b is not listed, lower_bound stops at another entry or at the end; nothing is erased
    // and the version stays, so a running walk keeps its index.
    if (it != items.end() && *it == b) {
        items.erase(it);
        ++version;
    }
}

// Visits the list in registration order as it stands at each step: a behaviour that joins behind
// the one just called is visited, one that leaves is not, one registered during the walk is not.
template <class Fn>
void SceneTree::Walk(PhaseList& list, Fn&& call) {
    // Numbers from here up belong to behaviours registered during the walk. The list is sorted, so
    // the first of them ends it.
    const std::uint64_t limit = m_nextSeq;
    std::size_t k = 0;
    while (k < list.items.size()) {
        Behaviour* b = list.items[k];
        // Read before the call, so that finding the place again does not depend on b still being
        // there.
        const std::uint64_t seq = b->m_seq;
        if (seq >= limit) {
            break;
        }
        const std::uint32_t version = list.version;
        call(b);
        if (list.version == version) {
            ++k;
        } else {
            // Continues at the first number above the one just called. If 5 leaves the list 3, 5,
            // 8 during its own call, 8 moves to index 1 and is found there; a plain ++k would skip
            // it.
            k = static_cast<std::size_t>(
                std::upper_bound(list.items.begin(), list.items.end(), seq,
                                 [](std::uint64_t s, const Behaviour* x) { return s < x->m_seq; }) -
                list.items.begin());
        }
    }
}

void SceneTree::Register(Behaviour* b) {
    b->m_slot = m_behaviours.size();
    // Numbers are not reused, so they give a lasting order. No phase list is joined here; that is
    // left to Refresh.
    b->m_seq = m_nextSeq++;
    b->m_registered = true;
    m_behaviours.push_back(b);
}

void SceneTree::Unregister(Behaviour* b) {
    m_routines.StopOwnedBy(b);
    // Cleared before Refresh, which then takes b out of every phase list it is in.
    b->m_registered = false;
    Refresh(b);
    if (b->m_slot < m_behaviours.size() && m_behaviours[b->m_slot] == b) {
        // A hole and not an erase, so the m_slot of the others stays right and a running
        // ForEachBehaviour does not shift; EndFrame closes it.
        m_behaviours[b->m_slot] = nullptr;
        m_hasHoles = true;
    }
}

void SceneTree::Refresh(Behaviour* b) {
    const bool live = b->m_registered && !b->m_destroying && b->isActiveAndEnabled();
    std::uint8_t want = 0;
    if (live) {
        // Until it has started, a behaviour is listed for Start alone, so neither FixedUpdate nor
        // Update reaches it earlier.
        want = b->m_started ? static_cast<std::uint8_t>(b->m_phases & ~Behaviour::kStart)
                            : static_cast<std::uint8_t>(Behaviour::kStart);
    }
    // Only the differing bits are acted on. A behaviour with Update and LateUpdate that has just
    // started differs in three: it leaves the start list and joins two others.
    const std::uint8_t change = want ^ b->m_listed;
    if (change == 0) {
        return;
    }
    const std::pair<std::uint8_t, PhaseList*> lists[] = {{Behaviour::kStart, &m_startList},
                                                         {Behaviour::kFixedUpdate, &m_fixedList},
                                                         {Behaviour::kUpdate, &m_updateList},
                                                         {Behaviour::kLateUpdate, &m_lateList}};
    for (const auto& [bit, list] : lists) {
        if (change & bit) {
            if (want & bit) {
                list->Insert(b);
            } else {
                list->Remove(b);
            }
        }
    }
    b->m_listed = want;
}

void SceneTree::FixedUpdate() {
    Walk(m_fixedList, [](Behaviour* b) { b->FixedUpdate(); });
}

void SceneTree::FixedRoutines() {
    m_routines.RunFixedPass();
}

void SceneTree::Update() {
    m_routines.BeginUpdatePhase();
    Walk(m_startList, [this](Behaviour* b) {
        // Behaviours without the kStart bit pass through here too, because this is where m_started
        // is set. Setting it and refreshing before Start lets changes made inside Start act on the
        // right lists, and the update walk below already includes the behaviour.
        b->m_started = true;
        Refresh(b);
        if (b->m_phases & Behaviour::kStart) {
            b->Start();
        }
    });
    Walk(m_updateList, [](Behaviour* b) { b->Update(); });
    m_routines.RunUpdatePass();
}

void SceneTree::LateUpdate() {
    Walk(m_lateList, [](Behaviour* b) { b->LateUpdate(); });
}

void SceneTree::FlushDestroyed() {
    // Callbacks may destroy more; each round handles what the last one added.
    for (int round = 0; round < 64 && (!m_pendingNodes.empty() || !m_pendingBehaviours.empty()); ++round) {
        // Taken out of the members, so a Destroy from a callback fills a fresh queue for the next
        // round and does not grow the vectors being walked. After 64 rounds the rest waits for the
        // next flush, so callbacks that keep destroying cannot hang the frame.
        auto nodes = std::move(m_pendingNodes);
        auto behaviours = std::move(m_pendingBehaviours);
        m_pendingNodes.clear();
        m_pendingBehaviours.clear();

        for (auto& ref : behaviours) {
            if (Behaviour* b = ref.Get()) {
                m_routines.StopOwnedBy(b);
                // Both flags are cleared before their callbacks, so a behaviour whose node is
                // queued as well does not get them a second time below.
                if (b->m_onEnableCalled) {
                    b->m_onEnableCalled = false;
                    b->OnDisable();
                }
                if (b->m_awoken) {
                    b->m_awoken = false;
                    b->OnDestroy();
                }
            }
        }
        for (auto& ref : nodes) {
            if (Node* n = ref.Get()) {
                {
                    WalkBlock block(*this);
                    RunTeardownCallbacks(*n, m_routines);
                }
                // OnDestroy is called from a gathered list and not from a walk over child lists,
                // so it needs no WalkBlock.
                std::vector<Behaviour*> all;
                n->GetBehavioursInChildren<Behaviour>(all, true);
                for (Behaviour* b : all) {
                    if (b->m_awoken) {
                        b->m_awoken = false;
                        b->OnDestroy();
                    }
                }
            }
        }
        // Freeing waits until the callbacks of the whole round are done, so they can still reach
        // other objects queued with them. Each Ref is resolved again, as its object may have gone
        // since.
        for (auto& ref : behaviours) {
            if (Behaviour* b = ref.Get()) {
                Node* n = b->m_node;
                // Must come before the erase, which deletes b: Unregister still reads and writes
                // it.
                Unregister(b);
                std::erase_if(n->m_behaviours, [b](const auto& p) { return p.get() == b; });
            }
        }
        for (auto& ref : nodes) {
            if (Node* n = ref.Get()) {
                DestroyNow(n);
            }
        }
    }
}

void SceneTree::DestroyNow(Node* node) {
    // The list that owns the node: its parent's children, or the roots when it has no parent.
    auto& list = node->m_parent ? node->m_parent->m_children : m_roots;
    auto it = std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; });
    if (it != list.end()) {
        list.erase(it);  // frees the subtree
    }
}

void SceneTree::ApplySceneLoad() {
    if (m_requestedScene.empty()) {
        return;
    }
    // Taken and cleared before any callback runs, so a LoadScene from a teardown callback or from
    // the factory stays as a new request.
    std::string name = std::move(m_requestedScene);
    m_requestedScene.clear();
    for (auto& r : m_roots) {
        if (!r->m_surviveLoads) {
            Destroy(r.get());
        }
    }
    // Tears the old scene down before the factory builds the new one.
    FlushDestroyed();
    m_activeScene = name;
    if (const SceneFactory* factory = Registry::FindScene(name)) {
        (*factory)(*this);
    }
}

void SceneTree::EndFrame() {
    FlushDestroyed();
    if (m_hasHoles) {
        std::erase(m_behaviours, nullptr);
        // Closing holes shifts later entries: in A, hole, C the last moves from 2 to 1. Without
        // new slots, Unregister would miss C's entry and leave its pointer behind.
        for (std::size_t k = 0; k < m_behaviours.size(); ++k) {
            m_behaviours[k]->m_slot = k;
        }
        m_hasHoles = false;
    }
    // Holes left by the flush inside this load stay until the next EndFrame; ForEachBehaviour
    // skips them.
    ApplySceneLoad();
}

}  // namespace engine
