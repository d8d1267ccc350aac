#include "engine/render/Renderer.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldRenderer.h"

#include <algorithm>

namespace engine {
namespace {
Renderer* g_current = nullptr;
}

Renderer::Renderer(RenderDevice& device) : m_device(device), m_previous(g_current) {
    g_current = this;
    TextureCache::Instance().SetDevice(&m_device);
    TextCache::Instance().SetDevice(&m_device);
    SyncScreen();
}

Renderer::~Renderer() {
    g_current = m_previous;
    RenderDevice* back = m_previous ? &m_previous->device() : nullptr;
    TextureCache::Instance().SetDevice(back);
    TextCache::Instance().SetDevice(back);
}

Renderer* Renderer::Current() {
    return g_current;
}

void Renderer::Attach(FrameLoop& loop, SceneTree& tree) {
    loop.AddRenderHook([this, &tree] { RenderFrame(tree); });
}

void Renderer::SyncScreen() {
    const Vector2 size = m_device.ScreenSize();
    if (static_cast<int>(size.x) != Screen::width() || static_cast<int>(size.y) != Screen::height()) {
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    if (referenceWidth > 0.0f) {
        TextureCache::Instance().SetRasterScale(size.x / referenceWidth);
    }
}

void Renderer::RenderFrame(SceneTree& tree) {
    SyncScreen();
    Camera* camera = Camera::main();
    m_device.BeginFrame(camera ? camera->backgroundColor : clearColor);
    DrawWorld(tree);
    RenderContext context{m_device, TextureCache::Instance(), TextCache::Instance(), &tree};
    m_device.SetBlendMode(BlendMode::Alpha);
    RenderHooks::RunUiPasses(context);
    while (m_device.clipDepth() > 0) {
        m_device.PopClip();  // a pass that forgot a PopClip must not clip the next frame
    }
    m_device.EndFrame();
    TextCache::Instance().EndFrame();
    ++m_frames;
}

void Renderer::DrawWorld(SceneTree& tree) {
    Camera* camera = Camera::main();
    if (!camera) {
        return;
    }
    m_found.clear();
    for (int i = 0; i < tree.rootCount(); ++i) {
        tree.GetRoot(i)->GetBehavioursInChildren<WorldRenderer>(m_found);  // tree order
    }
    m_items.clear();
    for (WorldRenderer* r : m_found) {
        if (r->isActiveAndEnabled()) {
            m_items.push_back({r, r->node()->position().z});
        }
    }
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) {
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        }
        return a.z > b.z;
    });
    const Vector2 size = m_device.ScreenSize();
    const Vector3 c = camera->node()->position();
    const WorldView view{m_device,   TextureCache::Instance(),   TextCache::Instance(), size,
                         {c.x, c.y}, camera->PixelsPerUnit(size)};
    for (const Item& item : m_items) {
        m_device.SetBlendMode(BlendMode::Alpha);
        item.renderer->Draw(view);
    }
}

}  // namespace engine
