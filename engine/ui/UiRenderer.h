#pragma once

#include "engine/render/RenderHooks.h"

namespace engine::ui {

// The UI pass: every canvas of the tree in drawing order, each drawn in tree order (a node's own
// graphics, then its children), with masks clipping their children and canvas groups multiplying
// the opacity of everything below them.
class UiRenderer {
public:
    // Adds the pass to the renderer's UI hooks (once; later calls do nothing).
    static void Register();
    static void Unregister();
    // Lays out and draws every canvas of `context.tree` (or the current tree).
    static void Draw(RenderContext& context);
};

}  // namespace engine::ui
