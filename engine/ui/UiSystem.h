#pragma once

namespace engine {
class FrameLoop;
class SceneTree;
}  // namespace engine

namespace engine::ui {

// Connects the UI to a frame loop: an input hook that lays out every canvas and routes the
// frame's pointer events (engine::Input) to the UI, and the UI render pass. Attach it after
// Input::Attach, so the pointer state of the frame is in place when the UI reads it.
class UiSystem {
public:
    static void Attach(FrameLoop& loop, SceneTree& tree);
    // Lays out every canvas of the tree for the current screen (the hook does it each frame).
    static void Layout(SceneTree& tree);
};

}  // namespace engine::ui
