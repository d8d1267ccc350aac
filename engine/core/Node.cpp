/*
 * Implements a scene node's place in the hierarchy, its activation and its placement. Ownership
 * moves as a unique_ptr between a parent's child list and the tree's root list, active state flows
 * from parent to child and triggers the behaviour callbacks, and matrices are rebuilt only when
 * read after a change. Changes of shape raise a version counter shared by all trees, which
 * outdates the tree-order numbers. Callbacks can change the node during a walk, so state is tested
 * again after they run.
 */
#include "engine/core/Node.h"

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Bits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

Node::Node(SceneTree* tree, std::string name) : m_tree(tree), m_name(std::move(name)) {
    HierarchyChanged();
    EnlistIn(tree->slots());
}

// Children go before this node's own behaviours, and each behaviour is unregistered while it still
// exists, so the tree must outlive its nodes.
Node::~Node() {
    HierarchyChanged();
    m_children.clear();
    for (auto& b : m_behaviours) {
        m_tree->Unregister(b.get());
    }
    m_behaviours.clear();
}

void Node::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    UpdateActiveInHierarchy();
}

void Node::UpdateActiveInHierarchy() {
    // A node is active only if its own flag and its parent's effective state are both on. An
    // unchanged result ends the walk here, because children depend on nothing else from above.
    bool now = m_activeSelf && (m_parent == nullptr || m_parent->m_activeInHierarchy);
    if (now == m_activeInHierarchy) {
        return;
    }
    m_activeInHierarchy = now;
    SceneTree::WalkBlock block(*m_tree);
    for (auto& b : m_behaviours) {
        m_tree->Refresh(b.get());
    }
    // Index walks: a callback may add behaviours or children while we go.
    for (std::size_t k = 0; k < m_behaviours.size(); ++k) {
        Behaviour* b = m_behaviours[k].get();
        if (now) {
            if (!b->m_awoken) {
                // Set before the call, so a nested activation from inside Awake does not run it
                // twice. Awake also runs for a disabled behaviour.
                b->m_awoken = true;
                b->Awake();
            }
            // Awake may have deactivated the node, disabled or destroyed the behaviour, or already
            // led to OnEnable, so everything is tested afresh.
            if (m_activeInHierarchy && b->m_enabled && !b->m_onEnableCalled && !b->m_destroying) {
                b->m_onEnableCalled = true;
                b->OnEnable();
            }
        } else {
            // Routines stop before OnDisable runs, and also for a behaviour that was never
            // enabled.
            m_tree->routines().StopOwnedBy(b);
            if (b->m_onEnableCalled) {
                b->m_onEnableCalled = false;
                b->OnDisable();
            }
        }
        if (m_activeInHierarchy != now) {
            return;  // a callback flipped this node again; that call finished the walk
        }
    }
    for (std::size_t k = 0; k < m_children.size(); ++k) {
        m_children[k]->UpdateActiveInHierarchy();
    }
}

// The node takes ownership and the tree registers the behaviour before any callback runs, so Awake
// finds it fully in place. The raw pointer stays good even if Awake adds behaviours and the vector
// grows. On an inactive node, Awake waits for the first activation.
void Node::Attach(std::unique_ptr<Behaviour> b, std::uint8_t phases) {
    Behaviour* raw = b.get();
    raw->m_node = this;
    raw->m_phases = phases;
    raw->EnlistIn(m_tree->slots());
    m_behaviours.push_back(std::move(b));
    m_tree->Register(raw);
    m_tree->Refresh(raw);
    if (m_activeInHierarchy) {
        raw->m_awoken = true;
        raw->Awake();
        if (m_activeInHierarchy && raw->m_enabled && !raw->m_onEnableCalled && !raw->m_destroying) {
            raw->m_onEnableCalled = true;
            raw->OnEnable();
        }
    }
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)].get();
}

int Node::GetSiblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_tree->m_roots;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].get() == this) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void Node::SetSiblingIndex(int index) {
    if (m_tree->hierarchyBlocked()) {
        m_tree->Defer({Ref<Node>(this), nullptr, index, true, false, true});
        return;
    }
    auto& list = m_parent ? m_parent->m_children : m_tree->m_roots;
    int from = GetSiblingIndex();
    if (from < 0) {
        return;
    }
    // The index is the final place, counted with the node already taken out: moving A to 2 in A B
    // C D leaves B C D, then gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == from) {
        return;
    }
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
    HierarchyChanged();
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());  // clamped to the last place when it is done
}

// The walk starts at the node itself, so a node counts as its own child; a null ancestor gives
// false.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (m_tree->hierarchyBlocked()) {
        m_tree->Defer({Ref<Node>(this), Ref<Node>(parent), 0, false, parent == nullptr, worldPositionStays});
        return;
    }
    if (parent && parent->m_tree != m_tree) {
        Log::Error("node " + m_name + " cannot move under " + parent->m_name + " of another scene tree");
        PLINKORA_ASSERT(parent->m_tree == m_tree, "a node's parent is in its own tree");
        return;
    }
    // Moving a node under its own descendant would close a loop of owners cut off from the roots.
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(this))) {
        return;
    }
    // World values are worked out through the parent chain, so they must be read before the parent
    // changes.
    Vector3 worldPos = position();
    float worldRot = worldAngle();
    Vector3 worldScale = lossyScale();

    auto& from = m_parent ? m_parent->m_children : m_tree->m_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Taken out of the list first; erasing the element while it still owned the node would delete
    // it.
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);
    m_parent = parent;
    (parent ? parent->m_children : m_tree->m_roots).push_back(std::move(self));
    HierarchyChanged();
    InvalidateWorld();

    if (worldPositionStays) {
        float parentRot = parent ? parent->worldAngle() : 0.0f;
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
        // A parent scale of about zero cannot be undone, so that component becomes 0 instead of
        // infinity.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.0f; };
        // The parent's share is taken out again: a world angle of 90 under a parent at 30 becomes
        // a local 60, and a world scale of 2 under a parent scale of 4 becomes 0.5.
        SetLocalEulerAngles({m_localEuler.x, m_localEuler.y, worldRot - parentRot});
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
        SetPosition(worldPos);
    }
    // Comes last, so callbacks caused by the new parent's active state see the finished placement.
    UpdateActiveInHierarchy();
}

// Goes down one name at a time and takes the first child that matches, active or not. Empty parts
// are skipped, so "a//b" equals "a/b"; a missing name gives null.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Node* next = nullptr;
        for (auto& c : n->m_children) {
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        }
        n = next;
    }
    return const_cast<Node*>(n);
}

int Node::treeOrder() const {
    if (m_orderVersion != s_hierarchyVersion) {
        NumberTree();
    }
    return m_treeOrder;
}

void Node::NumberTree() const {
    // Numbers every node of the tree at once, so the next asks of this frame cost nothing.
    int next = 0;
    for (const auto& root : m_tree->m_roots) {
        root->NumberSubtree(next);
    }
}

void Node::NumberSubtree(int& next) const {
    // A parent takes its number before its children: a root gets 0, its first child 1, that
    // child's own child 2, and the root's second child 3.
    m_treeOrder = next++;
    m_orderVersion = s_hierarchyVersion;
    for (const auto& c : m_children) {
        c->NumberSubtree(next);
    }
}

Node* Node::CreateChild(std::string name) {
    return m_tree->CreateNode(std::move(name), this);
}

void Node::SetLocal(Vector3& field, Vector3 value) {
    // Bit patterns, not ==: a -0 that replaces a 0 can still change a product's sign bit.
    if (BitCast<std::array<std::uint32_t, 3>>(field) ==
        BitCast<std::array<std::uint32_t, 3>>(value)) {
        return;
    }
    field = value;
    m_localStale = true;
    InvalidateWorld();
}

void Node::InvalidateWorld() {
    // A set flag means everything below is already marked, so moving a node repeatedly between
    // reads walks its subtree once. LocalToWorld keeps this true by clearing the flag on the node
    // it refreshes and on every ancestor.
    if (m_subtreeStale) {
        return;
    }
    m_worldStale = true;
    m_subtreeStale = true;
    for (auto& c : m_children) {
        c->InvalidateWorld();
    }
}

const Affine& Node::LocalMatrix() const {
    if (m_localStale) {
        m_local = Affine::TRS(m_localPosition, m_localEuler, m_localScale);
        m_localStale = false;
    }
    return m_local;
}

const Affine& Node::LocalToWorld() const {
    if (m_worldStale) {
        Affine m = LocalMatrix();
        m_subtreeStale = false;
        for (const Node* p = m_parent; p; p = p->m_parent) {
            // Ancestors multiply from the left, nearest first: with parent P and root R the result
            // is R * (P * L).
            m = p->LocalMatrix() * m;
            p->m_subtreeStale = false;  // a node below it is fresh now
        }
        m_world = m;
        m_worldStale = false;
    }
    return m_world;
}

Vector3 Node::position() const {
    // Uses the parent's matrix alone, as a node's own rotation and scale do not move its origin.
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Node::SetPosition(Vector3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

// A plain sum of z angles, not wrapped: 200 under a parent at 200 gives 400.
float Node::worldAngle() const {
    float a = m_localEuler.z;
    for (const Node* p = m_parent; p; p = p->m_parent) {
        a += p->m_localEuler.z;
    }
    return a;
}

// Multiplies scales per axis and leaves rotation out, so it is approximate under a rotated parent
// with uneven scale.
Vector3 Node::lossyScale() const {
    Vector3 s = m_localScale;
    for (const Node* p = m_parent; p; p = p->m_parent) {
        s = Vector3::Scale(s, p->m_localScale);
    }
    return s;
}

void Node::Destroy() {
    m_tree->Destroy(this);
}

// Only sets flags down the subtree and deletes nothing; the flag on a behaviour also keeps a later
// activation from calling its OnEnable.
void Node::MarkDestroying() {
    m_destroying = true;
    for (auto& b : m_behaviours) {
        b->m_destroying = true;
        m_tree->Refresh(b.get());
    }
    for (auto& c : m_children) {
        c->MarkDestroying();
    }
}

}  // namespace engine
