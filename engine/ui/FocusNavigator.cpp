/*
 * Moves keyboard and gamepad focus among controls by reusing the pointer's own hit test, so a move
 * can only land where a tap could. Each frame Update first drops a focus that no longer holds,
 * then turns keys into moves and presses. A move gathers the candidates afresh, picks one and
 * hands it to SetFocus, which replaces the frame node parented to the focused control. Root,
 * focused control and frame are held as Refs that are read again on each use.
 */
#include "engine/ui/FocusNavigator.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr float kFrameGap = 6.0f;    // canvas units outside the control
constexpr float kFrameWidth = 5.0f;  // canvas units
const Color kFrameColor{1.0f, 0.86f, 0.2f, 1.0f};

// Works in screen space, where y grows downwards, which is why Up is -1 in MoveFocus. A control
// without a rect yields the origin, so callers rule those out first.
Vector2 Centre(const Selectable* s) {
    auto* rt = s->node()->GetBehaviour<RectTransform>();
    if (!rt) {
        return {};
    }
    const ScreenRect r = rt->ScreenBounds();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// Depth first, parents before children. An inactive node cuts off its whole subtree, while a
// control that cannot take the focus is merely skipped and its children are still visited.
void CollectUnder(Node* node, std::vector<Selectable*>& out) {
    if (!node->activeInHierarchy()) {
        return;
    }
    if (auto* s = node->GetBehaviour<Selectable>();
        s && s->IsInteractable() && node->GetBehaviour<RectTransform>()) {
        out.push_back(s);
    }
    for (int k = 0; k < node->childCount(); ++k) {
        CollectUnder(node->GetChild(k), out);
    }
}

// The frame: four flat bars around the parent's rect, never catching touches.
Node* MakeFrame(Node* parent) {
    Node* frame = parent->CreateChild("focusFrame");
    frame->AddBehaviour<RectTransform>()->Stretch(-kFrameGap, -kFrameGap, -kFrameGap, -kFrameGap);
    struct Bar {
        const char* name;
        Vector2 anchorMin, anchorMax, size;
    };
    const Bar bars[] = {{"top", {0, 1}, {1, 1}, {0, kFrameWidth}},
                        {"bottom", {0, 0}, {1, 0}, {0, kFrameWidth}},
                        {"left", {0, 0}, {0, 1}, {kFrameWidth, 0}},
                        {"right", {1, 0}, {1, 1}, {kFrameWidth, 0}}};
    for (const Bar& b : bars) {
        Node* bar = frame->CreateChild(b.name);
        auto* rt = bar->AddBehaviour<RectTransform>();
        rt->SetAnchors(b.anchorMin, b.anchorMax);
        // The pivot is the midpoint of the anchors, so each bar sits against its own edge: top
        // gives (0.5, 1), left gives (0, 0.5).
        rt->SetPivot({(b.anchorMin.x + b.anchorMax.x) * 0.5f, (b.anchorMin.y + b.anchorMax.y) * 0.5f});
        rt->SetSizeDelta(b.size);
        rt->SetAnchoredPosition({});
        auto* img = bar->AddBehaviour<Image>();
        img->color = kFrameColor;
        // Graphics catch touches by default; left on, a bar would take pointer events from
        // whatever lies beneath it.
        img->raycastTarget = false;
    }
    return frame;
}

}  // namespace

// Out of line: a Ref resolves to its type only where the type is complete.
Selectable* FocusNavigator::focused() const {
    return m_focused.Get();
}

FocusNavigator& FocusNavigator::Main() {
    static FocusNavigator navigator;
    return navigator;
}

bool FocusNavigator::IsReachable(SceneTree* tree, Selectable* s) {
    if (!s || !s->IsInteractable() || !s->node()->GetBehaviour<RectTransform>()) {
        return false;
    }
    // The hit may be a label or picture inside the control, so it is traced up to the node that
    // handles pointer events. A child with its own enabled handler at the centre makes the control
    // unreachable.
    return EventSystem::FindHandlerNode(EventSystem::Raycast(tree, Centre(s))) == s->node();
}

void FocusNavigator::Collect(SceneTree* tree, Node* root, std::vector<Selectable*>& out) {
    out.clear();
    if (!root) {
        return;
    }
    CollectUnder(root, out);
    // Only what a tap at the centre would press: hidden behind another panel or off screen is out.
    std::erase_if(out, [tree](Selectable* s) { return !IsReachable(tree, s); });
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const Vector2 pa = Centre(a), pb = Centre(b);
        // Rows within a few pixels read left to right.
        if (std::fabs(pa.y - pb.y) > 8.0f) {
            return pa.y < pb.y;
        }
        return pa.x < pb.x;
    });
}

void FocusNavigator::Clear() {
    if (Node* frame = m_frame.Get()) {
        frame->Destroy();
    }
    m_frame.Reset();
    m_focused.Reset();
}

void FocusNavigator::SetFocus(Selectable* selectable) {
    // Without the frame check, a control whose frame had been destroyed would keep the focus but
    // show nothing.
    if (m_focused.Get() == selectable && m_frame.Get()) {
        return;
    }
    Clear();
    m_focused = selectable;
    if (selectable) {
        m_frame = MakeFrame(selectable->node());
        RectTransform::LayoutTree(m_frame.Get());
    }
}

bool FocusNavigator::MoveFocus(SceneTree* tree, Move move) {
    // The list holds plain pointers, so it is refilled on each move and never read between moves.
    Collect(tree, m_root.Get(), m_candidates);
    if (m_candidates.empty()) {
        Clear();
        return false;
    }
    Selectable* current = m_focused.Get();
    const auto at = std::find(m_candidates.begin(), m_candidates.end(), current);
    const bool backwards = move == Move::Previous || move == Move::Left || move == Move::Up;
    // Reached with no focus, or when the focused control has since been covered or disabled: the
    // move starts over at one end of the reading order.
    if (at == m_candidates.end()) {
        SetFocus(backwards ? m_candidates.back() : m_candidates.front());
        return true;
    }
    const std::size_t index = static_cast<std::size_t>(at - m_candidates.begin());
    const std::size_t n = m_candidates.size();
    Selectable* next = nullptr;
    if (move == Move::Next || move == Move::Previous) {
        // Adding n - 1 instead of subtracting 1 keeps the unsigned index from wrapping below zero:
        // with 4 controls, going back from 0 gives (0 + 3) % 4 = 3.
        next = m_candidates[(index + (backwards ? n - 1 : 1)) % n];
    } else {
        // The nearest control that way, sideways distance counting double; none: stay.
        const Vector2 d = move == Move::Left    ? Vector2{-1, 0}
                          : move == Move::Right ? Vector2{1, 0}
                          : move == Move::Up    ? Vector2{0, -1}
                                                : Vector2{0, 1};
        const Vector2 c = Centre(current);
        float best = 1e30f;
        for (Selectable* s : m_candidates) {
            const Vector2 v = Centre(s) - c;
            const float along = v.x * d.x + v.y * d.y;
            if (s == current || along < 1.0f) {
                continue;
            }
            const float across = std::fabs(v.x * d.y - v.y * d.x);
            // Moving right, a control 100 ahead and 40 off the line scores 100 + 2 * 40 = 180 and
            // beats one straight ahead at 200.
            const float score = along + 2.0f * across;
            if (score < best) {
                best = score;
                next = s;
            }
        }
        if (!next) {
            next = current;
        }
    }
    SetFocus(next);
    return true;
}

bool FocusNavigator::PressFocused() {
    Selectable* s = m_focused.Get();
    if (!s || !s->IsInteractable()) {
        return false;
    }
    s->Press();
    return true;
}

void FocusNavigator::Update(SceneTree* tree, Node* root) {
    if (root != m_root.Get()) {
        Clear();
        m_root = root;
    }
    if (!root) {
        return;
    }
    // Checked before the keys are read, so a press this frame cannot go to a control that was
    // hidden or disabled; it moves the focus instead.
    if (Selectable* s = m_focused.Get(); s && !(s->IsInteractable() && s->node()->activeInHierarchy())) {
        Clear();
    }
    const bool shift = Input::keyHeld(Key::Shift);
    struct Binding {
        Key key;
        Move move;
    };
    const Binding bindings[] = {{Key::Left, Move::Left},    {Key::Right, Move::Right},
                                {Key::Up, Move::Up},        {Key::Down, Move::Down},
                                {Key::PadLeft, Move::Left}, {Key::PadRight, Move::Right},
                                {Key::PadUp, Move::Up},     {Key::PadDown, Move::Down}};
    if (Input::keyDown(Key::Tab)) {
        Input::ConsumeKey(Key::Tab);
        MoveFocus(tree, shift ? Move::Previous : Move::Next);
    }
    for (const Binding& b : bindings) {
        if (Input::keyDown(b.key)) {
            Input::ConsumeKey(b.key);
            MoveFocus(tree, b.move);
        }
    }
    // Comes after the moves, so an arrow and Enter in the same frame press the newly focused
    // control.
    for (Key press : {Key::Enter, Key::Space, Key::PadA}) {
        if (!Input::keyDown(press)) {
            continue;
        }
        Input::ConsumeKey(press);
        // The first press with nothing focused shows the focus rather than pressing blind.
        if (!PressFocused()) {
            MoveFocus(tree, Move::Next);
        }
    }
}

}  // namespace engine::ui
