#include "engine/ui/UiRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <vector>

namespace engine::ui {
namespace {
RenderHooks::Token g_token = 0;

void DrawNode(UiDrawContext& ctx, Node* node, const Affine& parentWorld, float alpha) {
    if (!node->activeInHierarchy()) {
        return;
    }
    if (auto* group = node->GetBehaviour<CanvasGroup>(); group && group->enabled()) {
        alpha *= math::Clamp01(group->alpha);
    }
    if (alpha <= 0.0f) {
        return;  // nothing below shows
    }
    const Affine world = parentWorld * node->LocalMatrix();
    Mask* mask = node->GetBehaviour<Mask>();
    if (mask && !mask->enabled()) {
        mask = nullptr;
    }
    for (std::size_t k = 0; k < node->behaviours().size(); ++k) {
        auto* g = dynamic_cast<Graphic*>(node->behaviours()[k].get());
        if (g && g->isActiveAndEnabled() && (!mask || mask->showMaskGraphic)) {
            g->Draw(ctx, world, alpha);
        }
    }
    if (mask) {
        auto* rt = node->GetBehaviour<RectTransform>();
        if (!rt) {
            return;
        }
        ScreenRect bounds = rt->ScreenBounds();
        if (bounds.w <= 0.0f || bounds.h <= 0.0f) {
            return;
        }
        ctx.device.PushClip(bounds);
    }
    for (int k = 0; k < node->childCount(); ++k) {
        DrawNode(ctx, node->GetChild(k), world, alpha);
    }
    if (mask) {
        ctx.device.PopClip();
    }
}
}  // namespace

void UiRenderer::Register() {
    if (g_token == 0) {
        g_token = RenderHooks::AddUiPass([](RenderContext& context) { Draw(context); });
    }
}

void UiRenderer::Unregister() {
    if (g_token != 0) {
        RenderHooks::RemoveUiPass(g_token);
        g_token = 0;
    }
}

void UiRenderer::Draw(RenderContext& context) {
    SceneTree* tree = context.tree ? context.tree : SceneTree::Current();
    if (!tree) {
        return;
    }
    static std::vector<Canvas*> canvases;
    Canvas::Collect(tree, canvases);
    UiDrawContext ctx{context.device, context.textures, context.text, static_cast<float>(Screen::height()),
                      Canvas::Scale()};
    for (Canvas* c : canvases) {
        c->Refresh();
        Node* root = c->node();
        Affine parentWorld = root->parent() ? root->parent()->LocalToWorld() : Affine{};
        DrawNode(ctx, root, parentWorld, 1.0f);
    }
}

}  // namespace engine::ui
