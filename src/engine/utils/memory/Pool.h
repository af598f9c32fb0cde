#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/utils/containers/Array.h"

/// Hands out blocks of one size, cut from the global pool's chunks, for the price of a pointer pop. Free
/// blocks are poisoned in a sanitizer build, so a pooled object is checked as well as one on the heap.
class FcPool {
public:
    /// Half a chunk.
    static constexpr uint32_t kMaxElementSize = 2048;

    /// The one pool of a type, whichever library asks. It is never destroyed, so it outlives the static owners of
    /// its blocks, and a module that is loaded again finds the chunks that it left behind.
    static FcPool& OfType(const std::type_info& type, uint32_t size, uint32_t alignment);

    /// The size is rounded up to hold a pointer and to the alignment, which every block keeps, even one stricter
    /// than the heap's.
    explicit FcPool(uint32_t element_size, uint32_t alignment = 1);
    ~FcPool() { Purge(); }
    FcPool(const FcPool&) = delete;
    FcPool& operator=(const FcPool&) = delete;

    void* Allocate();
    /// The block must have come from this pool.
    void Deallocate(void* block);
    /// Gives the chunks back to the global pool, but only when no block is in use.
    void Purge();

    uint32_t ElementSize() const { return m_element_size; }
    uint32_t NumAllocations() const { return m_allocations; }
    /// The bytes held beyond those handed out.
    uint32_t WastedMemory() const;

private:
    void AddChunk();
    void PushFree(void* block);

    void* m_p_free = nullptr;  ///< Each free block starts with a pointer to the next.
    uint32_t m_element_size = 0;
    uint32_t m_alignment = 1;
    uint32_t m_elements_per_chunk = 0;
    uint32_t m_allocations = 0;
    FcArray<void*> m_chunks;
};

/// A pool whose blocks each fit one T.
template <typename T>
class FcTypedPool : public FcPool {
public:
    FcTypedPool() : FcPool(sizeof(T), alignof(T)) {}
};

/// Deriving from this makes `new` and `delete` of a T use a pool of its own. Larger subclasses of T go to the
/// heap.
template <typename T>
class FcPooled {
public:
    static void* operator new(size_t size) { return size == sizeof(T) ? Pool().Allocate() : ::operator new(size); }
    static void operator delete(void* block, size_t size) {
        size == sizeof(T) ? Pool().Deallocate(block) : ::operator delete(block);
    }

    static FcPool& Pool() {
        static_assert(sizeof(T) <= FcPool::kMaxElementSize, "Too large for a pool");
        static FcPool& pool = FcPool::OfType(typeid(T), sizeof(T), alignof(T));
        return pool;
    }
};
