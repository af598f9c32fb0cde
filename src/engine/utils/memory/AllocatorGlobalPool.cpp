/*
 * Hands out chunks of kChunkSize bytes, reusing the one most recently returned before turning to
 * operator new. Free chunks form a list whose links lie inside them, and only Purge gives them
 * back, so the statistic counts used and free chunks alike.
 */
#include "engine/utils/memory/AllocatorGlobalPool.h"

#include <new>
#include <utility>

#include <sanitizer/asan_interface.h>

#include "engine/utils/diagnostics/StatisticRegistry.h"

namespace {

FcStatistic& BytesHeld() {
    static auto& statistic = *new FcStatistic("Global memory pool", FcStatisticRegistry::Instance().UserStatistics());
    return statistic;
}

// Listed from the start, not from the first allocation.
[[maybe_unused]] const FcStatistic& g_bytes_held = BytesHeld();

}  // namespace

FcAllocatorGlobalPool& FcAllocatorGlobalPool::Instance() {
    static FcAllocatorGlobalPool instance;
    return instance;
}

void* FcAllocatorGlobalPool::Allocate() {
    if (m_p_free) {
        ASAN_UNPOISON_MEMORY_REGION(m_p_free, kChunkSize);
        return std::exchange(m_p_free, m_p_free->next);
    }
    BytesHeld().IncrementValue(kChunkSize);
    return ::operator new(kChunkSize);
}

void FcAllocatorGlobalPool::Deallocate(void* chunk) {
    if (!chunk)
        return;
    ASAN_POISON_MEMORY_REGION(chunk, kChunkSize);
    // The link must stay accessible; AddressSanitizer reports touches to the rest.
    ASAN_UNPOISON_MEMORY_REGION(chunk, sizeof(sFreeChunk));
    m_p_free = new (chunk) sFreeChunk{m_p_free};
}

void FcAllocatorGlobalPool::Purge() {
    // While the list is non-empty, Allocate only unpoisons and pops, so it takes no new memory
    // here.
    while (m_p_free) {
        ::operator delete(Allocate());
        BytesHeld().DecrementValue(kChunkSize);
    }
}
