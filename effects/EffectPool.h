#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

// Idle effect nodes by template name. Effects are made per destroyed brick, dozens per turn, so
// an ended effect's node waits switched off under its parent and the next one of its kind takes it
// instead of building a new tree.
class EffectPool {
public:
    // An idle node of that template, switched on, else a new one made under `parent` (`created` tells
    // which). Null when the template is not registered (logged by the tree).
    engine::Node* Take(engine::SceneTree& tree, std::string_view templateName, engine::Node* parent,
                       bool* created = nullptr);
    // Switches the node off and keeps it for the next Take of that template.
    void Return(std::string_view templateName, engine::Node* node);
    // Builds idle nodes of that template under `parent` until `count` wait, and room to keep them,
    // so a busy moment later builds nothing. `onCreated` sees each new node first.
    void Prewarm(engine::SceneTree& tree, std::string_view templateName, engine::Node* parent, int count,
                 const std::function<void(engine::Node& node)>& onCreated);
    // Destroys the idle nodes.
    void Clear();

    int idleCount(std::string_view templateName) const;
    int createdCount() const { return m_created; }

private:
    struct Entry {
        std::string name;
        std::vector<engine::Ref<engine::Node>> idle;
    };
    Entry& EntryFor(std::string_view templateName);

    std::vector<Entry> m_entries;  // a few dozen kinds at most: a linear walk beats hashing
    int m_created = 0;
};
