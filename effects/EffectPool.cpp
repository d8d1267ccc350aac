#include "effects/EffectPool.h"

#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"

#include <algorithm>

engine::Node* EffectPool::Take(engine::SceneTree& tree, std::string_view templateName, engine::Node* parent,
                               bool* created) {
    Entry& entry = EntryFor(templateName);
    while (!entry.idle.empty()) {
        engine::Node* node = entry.idle.back().Get();
        entry.idle.pop_back();
        if (!node || node->IsDestroying()) {
            continue;
        }
        if (node->parent() != parent) {
            node->SetParent(parent, false);
        }
        node->SetActive(true);
        if (created) {
            *created = false;
        }
        return node;
    }
    engine::Node* node = tree.Instantiate(templateName, parent);
    if (node) {
        ++m_created;
        node->SetActive(true);
    }
    if (created) {
        *created = node != nullptr;
    }
    return node;
}

void EffectPool::Return(std::string_view templateName, engine::Node* node) {
    if (!node || node->IsDestroying()) {
        return;
    }
    node->SetActive(false);
    EntryFor(templateName).idle.emplace_back(node);
}

void EffectPool::Prewarm(engine::SceneTree& tree, std::string_view templateName, engine::Node* parent,
                         int count, const std::function<void(engine::Node& node)>& onCreated) {
    Entry& entry = EntryFor(templateName);
    entry.idle.reserve(static_cast<std::size_t>(std::max(count, 0)));
    while (idleCount(templateName) < count) {
        engine::Node* node = tree.Instantiate(templateName, parent);
        if (!node) {
            return;  // logged by the tree
        }
        ++m_created;
        if (onCreated) {
            onCreated(*node);
        }
        Return(templateName, node);
    }
}

void EffectPool::Clear() {
    for (Entry& entry : m_entries) {
        for (auto& ref : entry.idle) {
            if (engine::Node* node = ref.Get()) {
                node->Destroy();
            }
        }
        entry.idle.clear();
    }
}

int EffectPool::idleCount(std::string_view templateName) const {
    for (const Entry& entry : m_entries) {
        if (entry.name == templateName) {
            int alive = 0;
            for (const auto& ref : entry.idle) {
                alive += ref ? 1 : 0;
            }
            return alive;
        }
    }
    return 0;
}

EffectPool::Entry& EffectPool::EntryFor(std::string_view templateName) {
    for (Entry& entry : m_entries) {
        if (entry.name == templateName) {
            return entry;
        }
    }
    m_entries.push_back(Entry{std::string(templateName), {}});
    return m_entries.back();
}
