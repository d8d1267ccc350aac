#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A multicast list of callbacks with arguments. `Add` returns a token and `Remove` takes exactly
// that callback away, so removing one listener never disturbs the others. Listeners added while the
// list fires wait for the next `Fire`; one removed while it fires is skipped if its turn is still to
// come.
template <class... Args>
class ListenerList {
public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;  // 0 is never handed out

    Token Add(Callback callback) {
        const Token token = m_next++;
        m_entries.push_back(Entry{token, std::move(callback), false});
        return token;
    }

    // False when the token is not (or no longer) registered.
    bool Remove(Token token) {
        for (auto& e : m_entries) {
            if (e.token == token && !e.removed) {
                e.removed = true;
                m_dirty = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Fire(Args... args) {
        ++m_firing;
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!m_entries[i].removed && m_entries[i].callback) {
                // A copy: the callback may add listeners, which can move the entries.
                Callback callback = m_entries[i].callback;
                callback(args...);
            }
        }
        --m_firing;
        Compact();
    }

    int Count() const {
        int n = 0;
        for (const auto& e : m_entries) {
            n += e.removed ? 0 : 1;
        }
        return n;
    }

    void Clear() {
        for (auto& e : m_entries) {
            e.removed = true;
        }
        m_dirty = true;
        Compact();
    }

private:
    struct Entry {
        Token token;
        Callback callback;
        bool removed;
    };

    void Compact() {
        if (m_firing > 0 || !m_dirty) {
            return;
        }
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
        m_dirty = false;
    }

    std::vector<Entry> m_entries;
    Token m_next = 1;
    int m_firing = 0;
    bool m_dirty = false;
};
