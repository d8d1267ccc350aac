#pragma once

#include "engine/core/SlotTable.h"

#include <cstddef>

namespace engine {

template <class T>
class Ref;

// Gives an object weak references that turn null when it is destroyed (nodes, behaviours, the
// physics world). The object gets its slot when its scene tree enlists it (a node when created,
// a behaviour when added to its node); a Ref made before that is null.
class Referable {
public:
    Referable() = default;
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;
    ~Referable() { SlotTable::Release(m_ref); }

    // Takes a slot in `table` (once; later calls keep the first).
    void EnlistIn(SlotTable& table) {
        if (m_ref.IsNull()) {
            m_ref = table.Add(this);
        }
    }
    SlotId refId() const { return m_ref; }

private:
    SlotId m_ref;
};

// A weak reference: the object's slot name, 8 bytes and trivially copied, so a callback holding
// one or two stays in std::function's local buffer. Get needs T complete where it is called.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            m_id = static_cast<const Referable*>(object)->refId();
        }
    }
    T* Get() const { return static_cast<T*>(static_cast<Referable*>(SlotTable::Resolve(m_id))); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // These two need no complete T, so a lower layer may hold and test a Ref to a view it cannot see.
    explicit operator bool() const { return SlotTable::Resolve(m_id) != nullptr; }
    bool operator==(const Ref& o) const { return SlotTable::Resolve(m_id) == SlotTable::Resolve(o.m_id); }
    void Reset() { m_id = {}; }
    SlotId id() const { return m_id; }

private:
    SlotId m_id;
};

}  // namespace engine
