/*
 * Hands out and takes back the memory of routine frames. AllocateFrame asks the pool at the head
 * of a chain of open pools, or the heap when none is open, and writes that choice into a header
 * before the frame; FreeFrame reads the header to find the way back. Inside a pool, blocks move
 * between per-class free lists and their users, and chunks return to the heap only in the
 * destructor. Nothing here locks, so calls must not overlap across threads.
 */
#include "engine/time/RoutinePool.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kChunkSize = 16 * 1024;
constexpr std::array<std::size_t, 22> kSizes = {16,  32,  64,  96,  128, 160,  192,  224,  256,  320,  384,
                                                448, 512, 640, 768, 896, 1024, 1280, 1536, 2048, 3072, 4096};
static_assert(kSizes.back() == RoutinePool::kMaxBlock);

// Every frame starts with its pool, so a frame is freed into the pool it came from; the header
// keeps the frame at the heap's alignment.
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kHeader >= sizeof(RoutinePool*));

RoutinePool* g_open = nullptr;

}  // namespace

// Index of the smallest class that holds `size`, or -1 above 4096: 116 bytes gives index 4, the
// 128-byte class.
int RoutinePool::ClassOf(std::size_t size) {
    auto it = std::lower_bound(kSizes.begin(), kSizes.end(), size);
    return it == kSizes.end() ? -1 : static_cast<int>(it - kSizes.begin());
}

void* RoutinePool::Allocate(std::size_t size) {
    const int c = ClassOf(size);
    if (c < 0) {
        return ::operator new(size);
    }
    if (m_free.empty()) {
        m_free.assign(kSizes.size(), nullptr);
    }
    const auto k = static_cast<std::size_t>(c);
    if (m_free[k] == nullptr) {
        const std::size_t block = kSizes[k];
        // For 96-byte blocks this is 16384 / 96 = 170, so 16320 bytes are taken.
        const std::size_t count = std::max<std::size_t>(kChunkSize / block, 4);
        const std::size_t bytes = block * count;
        auto* chunk = static_cast<char*>(::operator new(bytes));
        m_chunks.push_back(chunk);
        // Pushed from the last block to the first, so the list hands them out in rising address
        // order.
        for (std::size_t i = count; i-- > 0;) {
            auto* b = reinterpret_cast<Block*>(chunk + i * block);
            b->next = m_free[k];
            m_free[k] = b;
        }
    }
    Block* b = m_free[k];
    m_free[k] = b->next;
    ++m_inUse;
    return b;
}

// `size` must be the one given to Allocate, as it alone picks the list, or the heap, that `p`
// returns to.
void RoutinePool::Free(void* p, std::size_t size) {
    const int c = ClassOf(size);
    if (c < 0) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<Block*>(p);
    b->next = m_free[static_cast<std::size_t>(c)];
    m_free[static_cast<std::size_t>(c)] = b;
    --m_inUse;
    if (m_closed && m_inUse == 0) {
        delete this;
    }
}

RoutinePool::~RoutinePool() {
    for (void* chunk : m_chunks) {
        ::operator delete(chunk);
    }
}

void RoutinePool::Open() {
    m_previous = g_open;
    g_open = this;
}

void RoutinePool::Close() {
    // Schedulers may end in any order: unlink this one wherever it stands in the chain.
    if (g_open == this) {
        g_open = m_previous;
    } else {
        for (RoutinePool* p = g_open; p; p = p->m_previous) {
            if (p->m_previous == this) {
                p->m_previous = m_previous;
                break;
            }
        }
    }
    m_previous = nullptr;
    m_closed = true;
    // An idle pool deletes itself here, so it must come from new and the caller must not touch it
    // after Close.
    if (m_inUse == 0) {
        delete this;
    }
}

void* RoutinePool::AllocateFrame(std::size_t size) {
    RoutinePool* pool = g_open;
    char* raw = static_cast<char*>(pool ? pool->Allocate(size + kHeader) : ::operator new(size + kHeader));
    *reinterpret_cast<RoutinePool**>(raw) = pool;
    return raw + kHeader;
}

void RoutinePool::FreeFrame(void* frame, std::size_t size) {
    char* raw = static_cast<char*>(frame) - kHeader;
    RoutinePool* pool = *reinterpret_cast<RoutinePool**>(raw);
    if (pool) {
        pool->Free(raw, size + kHeader);
    } else {
        ::operator delete(raw);
    }
}

}  // namespace engine
