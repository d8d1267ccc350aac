#pragma once

#include "tests/support/TestWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace ui_test {

// Records the pointer events its node receives.
struct PointerProbe : engine::Behaviour, engine::ui::PointerHandler {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnPointerDown(const engine::ui::PointerEventData&) override { log->push_back(name + ".down"); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { log->push_back(name + ".up"); }
    void OnPointerClick(const engine::ui::PointerEventData&) override { log->push_back(name + ".click"); }
};

// A tree with one canvas on a 750 × 1624 screen (one canvas unit per pixel, origin at the centre).
struct UiWorld {
    UiWorld() {
        engine::Screen::SetSize(750, 1624);
        engine::ui::EventSystem::Main().Reset();
        canvasNode = world.Make("Canvas");
        canvas = canvasNode->AddBehaviour<engine::ui::Canvas>();
    }
    ~UiWorld() {
        engine::Screen::SetSize(750, 1624);
        engine::ui::EventSystem::Main().Reset();
    }

    // An image with a probe, centred at a canvas point.
    engine::Node* Touchable(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                            engine::Node* parent = nullptr) {
        engine::Node* n = engine::ui::CreateRectNode(parent ? parent : canvasNode, name, at, size);
        n->AddBehaviour<engine::ui::Image>();
        auto* p = n->AddBehaviour<PointerProbe>();
        p->log = &log;
        p->name = name;
        return n;
    }

    // Screen pixel of a canvas point (y up from the canvas centre) on the 750 × 1624 screen.
    static engine::Vector2 Screen(engine::Vector2 canvasPoint) {
        return {375.0f + canvasPoint.x, 812.0f - canvasPoint.y};
    }

    void Down(engine::Vector2 canvasPoint) { Send(engine::PointerPhase::Down, canvasPoint); }
    void Up(engine::Vector2 canvasPoint) { Send(engine::PointerPhase::Up, canvasPoint); }
    void Tap(engine::Vector2 canvasPoint) {
        Down(canvasPoint);
        Up(canvasPoint);
    }
    void Send(engine::PointerPhase phase, engine::Vector2 canvasPoint) {
        engine::PointerEvent e{phase, Screen(canvasPoint)};
        engine::ui::EventSystem::Main().Process(&world.tree, {&e, 1}, e.position,
                                                phase == engine::PointerPhase::Down);
    }
    // The pointer held at a point for one frame (drags).
    void Hold(engine::Vector2 canvasPoint) {
        engine::ui::EventSystem::Main().Process(&world.tree, {}, Screen(canvasPoint), true);
    }

    testing_support::TestWorld world;
    engine::Node* canvasNode = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace ui_test
