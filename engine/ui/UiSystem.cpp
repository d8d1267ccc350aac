#include "engine/ui/UiSystem.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

#include <vector>

namespace engine::ui {

void UiSystem::Layout(SceneTree& tree) {
    static std::vector<Canvas*> canvases;
    Canvas::Collect(&tree, canvases);
    for (Canvas* c : canvases) {
        c->Refresh();
    }
}

void UiSystem::Attach(FrameLoop& loop, SceneTree& tree) {
    SceneTree* t = &tree;
    loop.AddInputHook([t] {
        Layout(*t);
        EventSystem::Main().Process(t, Input::pointerEvents(), Input::pointerPosition(),
                                    Input::pointerIsDown());
        EventSystem::Main().Scroll(t, Input::pointerPosition(), Input::wheelDelta());
    });
    UiRenderer::Register();
}

}  // namespace engine::ui
