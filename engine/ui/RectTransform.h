#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {
class Node;
}

namespace engine::ui {

// An axis-aligned rectangle in a node's local canvas space (y up).
struct Rect {
    Vector2 min;
    Vector2 max;

    constexpr Vector2 size() const { return max - min; }
    constexpr Vector2 center() const { return (min + max) * 0.5f; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
    }
};

// Rect layout of a UI node: anchors (fractions of the parent rect), pivot (fraction of this rect),
// size delta and anchored position, in canvas units with y up. The node's local position is the
// pivot's place in the parent's rect space. Local positions set from outside (motions, tweens) are
// kept: a parent that changes size moves the node by as much as its anchor point moved, so the
// anchored position stays what it was.
class RectTransform : public Behaviour {
public:
    RectTransform();
    ~RectTransform() override;
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    // Changes whenever a rect transform is made or removed. With Node::hierarchyVersion it tells a
    // canvas whether a full layout pass can find anything to do: every setter lays out its own
    // subtree at once.
    static std::uint64_t layoutVersion();

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Pivot position relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Size in canvas units: the anchor span of the parent's size plus the size delta.
    Vector2 size() const;
    // Sets the size delta so that the size becomes `s` with the current anchors.
    void SetSize(Vector2 s);
    void SetWidth(float w) { SetSize({w, size().y}); }
    void SetHeight(float h) { SetSize({size().x, h}); }
    // The rect in this node's local space (the pivot at the origin).
    Rect rect() const;
    // The nearest ancestor's rect transform (null at a canvas root).
    RectTransform* parentRect() const;

    // Stretches to the parent on both axes with the given margins (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Re-derives this node's local position from its anchors after a parent resize; idempotent.
    void ApplyLayout();
    // ApplyLayout on every rect transform under (and including) `node`, parents first.
    static void LayoutTree(Node* node);

    // Screen pixels (origin top left, y down) to this rect's local space and back.
    Vector2 ScreenToLocal(Vector2 screen) const;
    Vector2 LocalToScreen(Vector2 local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Screen bounding box of the rect (rotation gives the box around it).
    ScreenRect ScreenBounds() const;

private:
    Vector2 AnchorReference() const;
    void Relayout();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    // Anchor reference point the local position was last derived from.
    Vector2 m_appliedRef;
};

// The node's rect transform, added when it has none.
RectTransform* RectOf(Node* node);

// A child node with a rect transform: anchors at `anchor` (both corners), the given pivot, anchored
// position and size.
Node* CreateRectNode(Node* parent, std::string name, Vector2 anchoredPosition = {}, Vector2 size = {100, 100},
                     Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f});
// A child node stretched over its parent.
Node* CreateStretchNode(Node* parent, std::string name);

// Screen pixel (origin top left, y down) and canvas world point (pixels, origin bottom left, y up).
Vector3 ScreenToWorld(Vector2 screen);
Vector2 WorldToScreen(Vector3 world);

}  // namespace engine::ui
