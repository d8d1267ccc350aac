#pragma once

#include "engine/core/Affine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class SceneTree;

// A scene node: name, tag, layer, active flag, a local placement and ordered children. The parent
// owns its children; the tree owns the roots. Create nodes with SceneTree::CreateNode or CreateChild,
// remove them with Destroy (applied at the end of the frame).
class Node : public Referable {
public:
    ~Node();

    SceneTree* tree() const { return m_tree; }
    const std::string& name() const { return m_name; }
    // Assigns in place: a name no longer than one the node has held takes nothing from the heap.
    void SetName(std::string_view name) { m_name.assign(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    // Physics layer index (see the physics layer table); 0 is the default layer.
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    // Activation: OnEnable / OnDisable run on the behaviours whose active-in-hierarchy state changes;
    // deactivation stops their routines.
    void SetActive(bool active);
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    bool IsDestroying() const { return m_destroying; }

    // Hierarchy. `worldPositionStays` keeps the world placement (position, rotation about z, scale).
    Node* parent() const { return m_parent; }
    void SetParent(Node* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    // Room for `count` children, so a node that collects many later takes nothing from the heap.
    void ReserveChildren(int count) { m_children.reserve(count > 0 ? static_cast<std::size_t>(count) : 0u); }
    Node* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // "a/b/c" below this node; "" gives this node.
    Node* Find(std::string_view path) const;
    Node* CreateChild(std::string name);
    bool IsChildOf(const Node* ancestor) const;
    // Place of the node in a walk of its tree, parents before children and siblings in order. The
    // tree is numbered again on the first ask after any node was made, moved or removed, so
    // drawing can keep its ties in tree order without walking the tree every frame.
    int treeOrder() const;
    // Changes whenever any node is made, moved among its siblings, reparented or removed.
    static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }

    // Placement. Positions and angles are local unless the name says world.
    // Setting the value a node already has keeps its cached matrices (and its children's).
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) { SetLocal(m_localPosition, p); }
    Vector3 localEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocal(m_localEuler, degrees); }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { SetLocal(m_localScale, s); }
    Vector3 position() const;
    void SetPosition(Vector3 world);
    // Rotation about z in world space, degrees.
    float worldAngle() const;
    Vector3 lossyScale() const;
    // Both matrices are cached; see m_world for how the world one stays bit-equal to a parent walk.
    const Affine& LocalMatrix() const;
    const Affine& LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().Apply(world); }

    // Behaviours. A behaviour added to an active node is awoken (and enabled) at once.
    // (Defined in Behaviour.h, which every caller includes to name T.)
    template <class T, class... Args>
    T* AddBehaviour(Args&&... args);
    template <class T>
    T* GetBehaviour() const {
        for (auto& b : m_behaviours) {
            if (auto* t = dynamic_cast<T*>(b.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetBehaviourInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return nullptr;
        }
        if (T* t = GetBehaviour<T>()) {
            return t;
        }
        for (auto& c : m_children) {
            if (T* t = c->GetBehaviourInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetBehaviourInParent() const {
        for (const Node* n = this; n; n = n->m_parent) {
            if (T* t = n->GetBehaviour<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetBehavioursInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return;
        }
        for (auto& b : m_behaviours) {
            if (auto* t = dynamic_cast<T*>(b.get())) {
                out.push_back(t);
            }
        }
        for (auto& c : m_children) {
            c->GetBehavioursInChildren<T>(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return m_behaviours; }

    // Marks this node and its subtree for removal at the end of the frame.
    void Destroy();

private:
    friend class SceneTree;
    friend class Behaviour;
    Node(SceneTree* tree, std::string name);

    void Attach(std::unique_ptr<Behaviour> b, std::uint8_t phases);
    void SetLocal(Vector3& field, Vector3 value);
    static void HierarchyChanged() { ++s_hierarchyVersion; }
    void NumberTree() const;
    void NumberSubtree(int& next) const;
    // Marks this node's world matrix and its whole subtree's as stale.
    void InvalidateWorld();
    void UpdateActiveInHierarchy();
    void MarkDestroying();

    SceneTree* m_tree;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    bool m_surviveLoads = false;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Behaviour>> m_behaviours;
    Vector3 m_localPosition;
    Vector3 m_localEuler;
    Vector3 m_localScale{1, 1, 1};
    // The world matrix is the product the parent walk always made, L_root * (... * (L_parent * L)),
    // recomputed from the cached local matrices when stale. Reusing the parent's world matrix
    // (W_parent * L) would group the products the other way and change the last bits of every
    // position the game reads.
    mutable Affine m_local;
    mutable Affine m_world;
    mutable bool m_localStale = true;
    mutable bool m_worldStale = true;
    // This node and every node below it are stale, so invalidating it again can stop here.
    mutable bool m_subtreeStale = true;
    // Bumped by every change of any tree's shape; a node numbered under an older one is stale.
    static inline std::uint64_t s_hierarchyVersion = 1;
    mutable std::uint64_t m_orderVersion = 0;
    mutable int m_treeOrder = 0;
};

}  // namespace engine
