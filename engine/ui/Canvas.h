#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneTree;
class SoundCues;
}  // namespace engine

namespace engine::ui {

// The root of a UI tree: a reference canvas of 750 × 1624 units scaled by the screen's width, so a
// taller screen shows more canvas height. Put it on a root node; its node is placed so that world
// coordinates below it are screen pixels with the origin at the bottom left and y up.
class Canvas : public Behaviour {
public:
    static constexpr Vector2 kReferenceSize{750.0f, 1624.0f};

    // Canvases draw by this order (higher on top), then by the order of their roots.
    int sortingOrder = 0;
    // Where the click sounds of the controls on this canvas go; whoever builds the canvas hands
    // in the game's cues. Null: silent.
    SoundCues* sound = nullptr;

    // Screen pixels per canvas unit.
    static float Scale();
    // Canvas size in canvas units for the current screen.
    static Vector2 Size();

    // Places and sizes the canvas for the current screen and re-lays out its tree.
    void Refresh();

    // Every enabled canvas of the tree in drawing order (bottom first). `out` is cleared first.
    static void Collect(const SceneTree* tree, std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What the tree looked like at the last full layout pass (see Refresh).
    std::uint64_t m_laidOutHierarchy = 0;
    std::uint64_t m_laidOutRects = 0;
};

// The canvas a node draws on (nearest ancestor with a Canvas), or null.
Canvas* CanvasOf(const Node* node);

}  // namespace engine::ui
