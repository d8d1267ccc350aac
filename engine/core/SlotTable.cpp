#include "engine/core/SlotTable.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Live tables by the low bits of their id; the full id in the table tells a reused place apart.
constexpr std::size_t kPlaces = 256;
std::array<SlotTable*, kPlaces> g_tables{};
std::uint16_t g_lastId = 0;

}  // namespace

SlotTable::SlotTable() {
    // A fresh id whose place is free; ids go round only after 65535 tables.
    for (std::size_t tries = 0; tries < 65536; ++tries) {
        g_lastId = static_cast<std::uint16_t>(g_lastId + 1);
        if (g_lastId != 0 && g_tables[g_lastId % kPlaces] == nullptr) {
            m_id = g_lastId;
            g_tables[m_id % kPlaces] = this;
            return;
        }
    }
    // More live tables than places: a leak of scene trees, not a state to play on in.
    std::fputs("SlotTable: too many live tables\n", stderr);
    std::abort();
}

SlotTable::~SlotTable() {
    g_tables[m_id % kPlaces] = nullptr;
}

SlotId SlotTable::Add(void* object) {
    std::uint32_t index = m_freeHead;
    if (index != 0) {
        Slot& s = m_slots[index - 1];
        m_freeHead = s.nextFree;
        if (m_freeHead == 0) {
            m_freeTail = 0;
        }
        s.nextFree = 0;
    } else {
        m_slots.emplace_back();
        index = static_cast<std::uint32_t>(m_slots.size());
    }
    Slot& s = m_slots[index - 1];
    s.object = object;
    ++m_live;
    return SlotId{index, s.generation, m_id};
}

void SlotTable::Free(SlotId id) {
    if (id.table != m_id || id.index == 0 || id.index > m_slots.size()) {
        return;
    }
    Slot& s = m_slots[id.index - 1];
    if (s.generation != id.generation || s.object == nullptr) {
        return;
    }
    s.object = nullptr;
    s.generation = static_cast<std::uint16_t>(s.generation + 1);
    if (s.generation == 0) {
        s.generation = 1;  // 0 stays free for names made by hand
    }
    --m_live;
    if (m_freeTail != 0) {
        m_slots[m_freeTail - 1].nextFree = id.index;
    } else {
        m_freeHead = id.index;
    }
    m_freeTail = id.index;
}

void* SlotTable::Get(SlotId id) const {
    if (id.table != m_id || id.index == 0 || id.index > m_slots.size()) {
        return nullptr;
    }
    const Slot& s = m_slots[id.index - 1];
    return s.generation == id.generation ? s.object : nullptr;
}

SlotTable* SlotTable::Find(std::uint16_t table) {
    SlotTable* t = table == 0 ? nullptr : g_tables[table % kPlaces];
    return t && t->m_id == table ? t : nullptr;
}

void* SlotTable::Resolve(SlotId id) {
    SlotTable* t = id.index == 0 ? nullptr : Find(id.table);
    return t ? t->Get(id) : nullptr;
}

void SlotTable::Release(SlotId id) {
    if (SlotTable* t = id.index == 0 ? nullptr : Find(id.table)) {
        t->Free(id);
    }
}

}  // namespace engine
