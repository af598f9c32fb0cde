#pragma once

#include <cstdint>

/// The source of the 4096-byte chunks that pools and particle systems carve up. Released chunks are kept
/// for reuse until Purge.
class FcAllocatorGlobalPool {
public:
    static constexpr uint32_t kChunkSize = 4096;

    /// Never destroyed, since static objects give their chunks back at exit.
    static FcAllocatorGlobalPool& Instance();

    uint32_t ChunkSize() const { return kChunkSize; }

    void* Allocate();
    /// Ignores null.
    void Deallocate(void* chunk);
    /// Gives the released chunks back to the heap.
    void Purge();

private:
    struct sFreeChunk {
        sFreeChunk* next = nullptr;
    };

    FcAllocatorGlobalPool() = default;

    sFreeChunk* m_p_free = nullptr;
};
