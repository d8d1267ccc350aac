#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// An argument-less change event. `Add` returns a token; `Remove` takes exactly that one callback
// away. Callbacks added while the event fires wait for the next `Fire`; a callback removed while
// the event fires is not called if its turn has not come yet.
class Event {
public:
    using Callback = std::function<void()>;
    using Token = std::uint64_t;

    Token Add(Callback callback);
    // False when the token is not (or no longer) registered.
    bool Remove(Token token);
    void Fire();
    void operator()() { Fire(); }
    void Clear();
    int Count() const;

private:
    struct Entry {
        Token token;
        Callback callback;
        bool removed;
    };
    std::vector<Entry> m_entries;
    Token m_next = 1;
    int m_firing = 0;
    bool m_dirty = false;
};

}  // namespace engine
