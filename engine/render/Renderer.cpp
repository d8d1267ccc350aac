/*
 * Draws a frame on one device: it syncs the screen size, clears, draws the world through the main
 * camera, runs the UI passes and presents. The world step collects the enabled renderers of the
 * given tree, pairs each with its nearest clip, sorts them and draws them in that order. Renderers
 * form a chain through the global current pointer, and the texture and text caches follow
 * whichever one is current.
 */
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
#include "engine/render/WorldClip.h"
#include "engine/render/WorldRenderer.h"

#include <algorithm>

namespace engine {
namespace {
Renderer* g_current = nullptr;

// The place a walk of the tree would meet the renderer: its node's, then its place on the node.
std::int64_t TreeOrder(const WorldRenderer& r) {
    const Node* n = r.node();
    std::int64_t slot = 0;
    for (const auto& b : n->behaviours()) {
        if (b.get() == &r) {
            break;
        }
        ++slot;
    }
    // The node's order sits above the low 16 bits, so the slot decides only between renderers on
    // one node: order 3 and slot 2 give 3 * 65536 + 2 = 196610.
    return (static_cast<std::int64_t>(n->treeOrder()) << 16) + slot;
}
}  // namespace

Renderer::Renderer(RenderDevice& device) : m_device(device), m_previous(g_current) {
    g_current = this;
    TextureCache::Instance().SetDevice(&m_device);
    TextCache::Instance().SetDevice(&m_device);
    SyncScreen();
}

// Hands the caches back to the renderer that was current before this one, so nested renderers must
// end in the reverse order of their creation.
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
    // The hook captures this renderer and the tree by reference, so both must outlive its last
    // call.
    loop.AddRenderHook([this, &tree] { RenderFrame(tree); });
}

void Renderer::SyncScreen() {
    const Vector2 size = m_device.ScreenSize();
    if (static_cast<int>(size.x) != Screen::width() || static_cast<int>(size.y) != Screen::height()) {
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    // With a reference width of 750, a screen 1500 pixels wide gives a raster scale of 2.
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
    m_clips.clear();
    for (WorldClip* c : WorldClip::Enabled()) {
        if (c->tree() == &tree && c->isActiveAndEnabled()) {
            m_clips.push_back(c);
        }
    }
    m_items.clear();
    for (WorldRenderer* r : WorldRenderer::Enabled()) {
        if (r->tree() != &tree || !r->isActiveAndEnabled()) {
            continue;
        }
        // The walk below starts at the renderer's own node, so a clip there wins over one on a
        // parent. Without a match this stays null and the item is drawn unclipped.
        const WorldClip* clip = nullptr;
        // Nearest clip node above the renderer; most scenes have none, and then no walk is made.
        for (const Node* n = m_clips.empty() ? nullptr : r->node(); n && !clip; n = n->parent()) {
            for (const WorldClip* c : m_clips) {
                if (c->node() == n) {
                    clip = c;
                    break;
                }
            }
        }
        m_items.push_back({r, r->node()->position().z, clip, TreeOrder(*r)});
    }
    // Tree order breaks ties, so a plain sort gives the stable order without stable_sort's buffer.
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        // Lower sorting orders are drawn first; within one order the greater z goes first, so
        // smaller z ends up on top.
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) {
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        }
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.order < b.order;
    });
    const Vector2 size = m_device.ScreenSize();
    const Vector3 c = camera->node()->position();
    const WorldView view{m_device,   TextureCache::Instance(),   TextCache::Instance(), size,
                         {c.x, c.y}, camera->PixelsPerUnit(size)};
    const WorldClip* clipping = nullptr;
    for (const Item& item : m_items) {
        // Neighbours that share a clip share one push, and the old clip is popped before the next
        // goes on, so clips of different nodes do not intersect.
        if (item.clip != clipping) {
            if (clipping) {
                m_device.PopClip();
            }
            clipping = item.clip;
            if (clipping) {
                // World y grows upward and screen y downward, so the least x with the greatest y
                // gives the top left corner.
                const Vector2 a = view.ToScreen({clipping->min.x, clipping->max.y, 0.0f});
                const Vector2 b = view.ToScreen({clipping->max.x, clipping->min.y, 0.0f});
                m_device.PushClip({a.x, a.y, b.x - a.x, b.y - a.y});
            }
        }
        // Set again for each item, because the previous one may have left another blend mode
        // behind.
        m_device.SetBlendMode(BlendMode::Alpha);
        item.renderer->Draw(view);
    }
    if (clipping) {
        m_device.PopClip();
    }
}

}  // namespace engine
