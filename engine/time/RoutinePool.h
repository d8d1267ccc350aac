#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Blocks for routine frames, in size classes carved from 16 KiB chunks, each class with its own
// free list (the shape of Box2D's block allocator). A freed block waits for the next frame of its
// class, so once a game's routines have all run once, starting one takes nothing from the heap.
// Frames larger than the largest class come from the heap.
//
// Each scheduler owns one. A frame remembers its pool, and a pool whose scheduler is gone lives
// on until its last frame is freed (a routine built but never started may outlive its scheduler).
class RoutinePool {
public:
    RoutinePool() = default;
    RoutinePool(const RoutinePool&) = delete;
    RoutinePool& operator=(const RoutinePool&) = delete;

    // The frame of a routine built now: from the pool of the newest live scheduler, else the heap.
    static void* AllocateFrame(std::size_t size);
    static void FreeFrame(void* frame, std::size_t size);

    void* Allocate(std::size_t size);
    void Free(void* p, std::size_t size);

    // Ownership by the scheduler: Open makes this the pool of frames built from now on, Close
    // hands it back to the previous one and lets the pool go once its frames are freed.
    void Open();
    void Close();

    static constexpr std::size_t kMaxBlock = 4096;
    int chunkCount() const { return static_cast<int>(m_chunks.size()); }
    int blocksInUse() const { return m_inUse; }

private:
    ~RoutinePool();
    struct Block {
        Block* next;
    };
    static int ClassOf(std::size_t size);

    std::vector<void*> m_chunks;
    std::vector<Block*> m_free;  // one list per size class
    RoutinePool* m_previous = nullptr;
    int m_inUse = 0;
    bool m_closed = false;
};

}  // namespace engine
