#include "engine/utils/memory/Pool.h"

#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include <sanitizer/asan_interface.h>

#include "engine/utils/memory/AllocatorGlobalPool.h"

namespace {

constexpr uint32_t kChunkSize = FcAllocatorGlobalPool::kChunkSize;
static_assert(FcPool::kMaxElementSize == kChunkSize / 2);

constexpr uint32_t BlockSize(uint32_t element_size, uint32_t alignment) {
    const uint32_t size = std::max<uint32_t>(element_size, sizeof(void*));
    return (size + alignment - 1) / alignment * alignment;
}

/// The global pool's chunks come from the heap, which aligns them only so far: blocks that need more start up to
/// this much further in.
constexpr uint32_t ChunkSlack(uint32_t alignment) {
    return alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? alignment - __STDCPP_DEFAULT_NEW_ALIGNMENT__ : 0;
}

}  // namespace

FcPool& FcPool::OfType(const std::type_info& type, uint32_t size, uint32_t alignment) {
    // The name is copied, since it may lie in a module. Private types of two files may share a name but not a layout.
    using Key = std::tuple<std::string, uint32_t, uint32_t>;
    static auto& pools = *new std::map<Key, FcPool>;
    return pools.try_emplace(Key(type.name(), size, alignment), size, alignment).first->second;
}

FcPool::FcPool(uint32_t element_size, uint32_t alignment)
    : m_element_size(BlockSize(element_size, alignment)),
      m_alignment(std::max<uint32_t>(alignment, 1)),
      m_elements_per_chunk((kChunkSize - ChunkSlack(m_alignment)) / m_element_size) {
    assert(m_element_size <= kMaxElementSize);
}

void* FcPool::Allocate() {
    if (!m_p_free)
        AddChunk();
    void* block = m_p_free;
    ASAN_UNPOISON_MEMORY_REGION(block, m_element_size);
    std::memcpy(&m_p_free, block, sizeof(void*));  // A block need not be aligned for a pointer.
    ++m_allocations;
    return block;
}

void FcPool::Deallocate(void* block) {
    PushFree(block);
    --m_allocations;
}

void FcPool::Purge() {
    if (m_allocations != 0)
        return;
    for (void* chunk : m_chunks)
        FcAllocatorGlobalPool::Instance().Deallocate(chunk);
    m_chunks = {};
    m_p_free = nullptr;
}

uint32_t FcPool::WastedMemory() const {
    return (kChunkSize + sizeof(void*)) * m_chunks.Count() - m_allocations * m_element_size + sizeof(FcPool);
}

void FcPool::AddChunk() {
    auto* chunk = static_cast<std::byte*>(m_chunks.Add(FcAllocatorGlobalPool::Instance().Allocate()));
    const auto misalignment = uint32_t(reinterpret_cast<uintptr_t>(chunk) % m_alignment);
    std::byte* first = chunk + (misalignment == 0 ? 0 : m_alignment - misalignment);
    for (uint32_t i = m_elements_per_chunk; i-- > 0;)
        PushFree(first + i * m_element_size);
}

void FcPool::PushFree(void* block) {
    std::memcpy(block, &m_p_free, sizeof(void*));
    ASAN_POISON_MEMORY_REGION(block, m_element_size);
    m_p_free = block;
}
