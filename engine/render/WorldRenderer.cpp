#include "engine/render/WorldRenderer.h"

namespace engine {
namespace {
std::vector<WorldRenderer*>& EnabledWorldRenderers() {
    static std::vector<WorldRenderer*> list;
    return list;
}
}  // namespace

WorldRenderer::~WorldRenderer() {
    OnDisable();  // a tree torn down without callbacks must not leave a dangling entry
}

void WorldRenderer::OnEnable() {
    if (m_listed != kNotListed) {
        return;
    }
    auto& list = EnabledWorldRenderers();
    m_listed = list.size();
    list.push_back(this);
}

void WorldRenderer::OnDisable() {
    if (m_listed == kNotListed) {
        return;
    }
    // Swap with the last: the list has no order to keep (the renderer sorts it each frame).
    auto& list = EnabledWorldRenderers();
    WorldRenderer* last = list.back();
    list[m_listed] = last;
    last->m_listed = m_listed;
    list.pop_back();
    m_listed = kNotListed;
}

const std::vector<WorldRenderer*>& WorldRenderer::Enabled() {
    return EnabledWorldRenderers();
}

}  // namespace engine
