/*
 * Keeps one process-wide list of the enabled clips. m_listed stops double entries, and the
 * destructor leaves the list too, so a clip destroyed while enabled leaves no dangling pointer.
 */
#include "engine/render/WorldClip.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<WorldClip*>& EnabledWorldClips() {
    static std::vector<WorldClip*> list;
    return list;
}
}  // namespace

WorldClip::~WorldClip() {
    OnDisable();
}

void WorldClip::OnEnable() {
    if (!m_listed) {
        EnabledWorldClips().push_back(this);
        m_listed = true;
    }
}

void WorldClip::OnDisable() {
    if (m_listed) {
        std::erase(EnabledWorldClips(), this);  // clips are few
        m_listed = false;
    }
}

const std::vector<WorldClip*>& WorldClip::Enabled() {
    return EnabledWorldClips();
}

}  // namespace engine
