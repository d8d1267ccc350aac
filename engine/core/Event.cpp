/*
 * Holds callbacks in the order they were added and lets them add or remove entries while the event
 * fires. Removal only marks an entry until no Fire is running; m_firing counts nested fires, and
 * m_dirty tells the outermost one that marked entries are left to erase.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace engine {

Event::Token Event::Add(Callback callback) {
    Token token = m_next++;
    m_entries.push_back({token, std::move(callback), false});
    return token;
}

bool Event::Remove(Token token) {
    for (auto& e : m_entries) {
        if (e.token == token && !e.removed) {
            e.removed = true;
            m_dirty = true;
            // Erasing during a fire would shift later entries down under the index walk, and one
            // would be skipped.
            if (m_firing == 0) {
                std::erase_if(m_entries, [](const Entry& x) { return x.removed; });
                m_dirty = false;
            }
            return true;
        }
    }
    return false;
}

void Event::Fire() {
    ++m_firing;
    // Index walk: entries appended during the walk are beyond `count`, removed ones are skipped.
    std::size_t count = m_entries.size();
    for (std::size_t k = 0; k < count && k < m_entries.size(); ++k) {
        if (m_entries[k].removed || !m_entries[k].callback) {
            continue;
        }
        Callback call = m_entries[k].callback;  // the entry may move if the callback adds one
        call();
    }
    if (--m_firing == 0 && m_dirty) {
        std::erase_if(m_entries, [](const Entry& x) { return x.removed; });
        m_dirty = false;
    }
}

void Event::Clear() {
    // Marking instead of clearing keeps the running walk's indexes valid; entries added during
    // this fire are dropped too.
    if (m_firing > 0) {
        for (auto& e : m_entries) {
            e.removed = true;
        }
        m_dirty = true;
    } else {
        m_entries.clear();
    }
}

int Event::Count() const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

}  // namespace engine
