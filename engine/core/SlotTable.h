#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An 8-byte weak name for an object in a SlotTable: slot index (1-based), the slot's generation
// when the name was made, and the table. All zero is null; a name whose slot was freed or whose
// table is gone resolves to null.
struct SlotId {
    std::uint32_t index = 0;
    std::uint16_t generation = 0;
    std::uint16_t table = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(SlotId, SlotId) = default;
};
static_assert(sizeof(SlotId) == 8);

// Slots of live objects with a generation each; freeing a slot bumps it, so old names go stale.
// Freed slots are reused oldest first, which spreads the 16-bit generations over the whole table.
// Tables register themselves while they live, so a name resolves without knowing its table.
// Single-threaded, like the scene tree that owns one.
class SlotTable {
public:
    SlotTable();
    ~SlotTable();
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    void Reserve(std::size_t slots) { m_slots.reserve(slots); }
    SlotId Add(void* object);
    void Free(SlotId id);
    void* Get(SlotId id) const;
    int liveCount() const { return m_live; }

    // Through whichever live table the name belongs to.
    static void* Resolve(SlotId id);
    static void Release(SlotId id);

private:
    static SlotTable* Find(std::uint16_t table);

    struct Slot {
        void* object = nullptr;
        std::uint32_t nextFree = 0;  // 1-based; 0 ends the free list
        std::uint16_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::uint32_t m_freeHead = 0;
    std::uint32_t m_freeTail = 0;
    int m_live = 0;
    std::uint16_t m_id = 0;
};

}  // namespace engine
