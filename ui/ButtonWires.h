#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <functional>
#include <vector>

// The click listeners a popup adds to its buttons while it is shown, removed together when it
// closes. A listener does nothing once its view is gone.
class ButtonWires {
public:
    // `view->*action()` on each click of `button` (a missing button is skipped).
    template <class V>
    void Add(V* view, const engine::Ref<engine::ui::Button>& button, void (V::*action)()) {
        engine::Ref<V> self(view);
        Add(button, [self, action] {
            if (V* v = self.Get()) {
                (v->*action)();
            }
        });
    }
    void Add(const engine::Ref<engine::ui::Button>& button, std::function<void()> onClick) {
        if (engine::ui::Button* b = button.Get()) {
            m_wires.push_back({button, b->onClick.Add(std::move(onClick))});
        }
    }
    void Clear() {
        for (Wire& w : m_wires) {
            if (engine::ui::Button* b = w.button.Get()) {
                b->onClick.Remove(w.token);
            }
        }
        m_wires.clear();
    }

private:
    struct Wire {
        engine::Ref<engine::ui::Button> button;
        engine::Event::Token token;
    };
    std::vector<Wire> m_wires;
};
