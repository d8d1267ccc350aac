#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace engine::ui {

class Selectable;

// The keyboard and gamepad focus among the pressable controls under one root (the top popup):
// Tab / Shift+Tab step through them in reading order, the arrows and the d-pad move to the
// nearest one that way, Enter / Space / pad A press the focused one. The focus shows as a frame
// around the control and appears only once a key asks for it, so pointer players never see it.
// Only controls a tap at their centre would reach count (interactable, visible, not covered).
class FocusNavigator {
public:
    enum class Move { Next, Previous, Left, Right, Up, Down };

    static FocusNavigator& Main();

    // Reads this frame's keys for `root`; a null root drops the focus. Keys it uses are consumed.
    void Update(SceneTree* tree, Node* root);
    // Moves the focus (the first / last control when none has it); false when nothing can take it.
    bool MoveFocus(SceneTree* tree, Move move);
    // Presses the focused control; false when none has the focus.
    bool PressFocused();
    void Clear();

    Selectable* focused() const;
    Node* frame() const { return m_frame.Get(); }

    // Whether a tap at the control's centre would reach it (interactable, shown, not covered).
    static bool IsReachable(SceneTree* tree, Selectable* selectable);
    // The focusable controls under `root`, in reading order (top to bottom, then left to right).
    static void Collect(SceneTree* tree, Node* root, std::vector<Selectable*>& out);

private:
    void SetFocus(Selectable* selectable);

    Ref<Node> m_root;
    Ref<Selectable> m_focused;
    Ref<Node> m_frame;
    std::vector<Selectable*> m_candidates;
};

}  // namespace engine::ui
