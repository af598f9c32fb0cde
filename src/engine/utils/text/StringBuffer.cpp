// Where the memory of strings comes from.

#include <array>
#include <memory>

#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/memory/Pool.h"
#include "engine/utils/text/String.h"

namespace {

// Pairs a small counted header with a separate character block, taken from a size-graded pool or,
// for longer text, the heap. CreateEmpty and Destroy both derive that choice from the length
// alone, so a buffer's length must not change while it lives. Length zero bypasses both and uses
// one static buffer.
constexpr uint32_t kPoolCount = 64;

using FtCharacterPools = std::array<std::unique_ptr<FcPool>, kPoolCount>;

/// Pool k has blocks of 2 * (k + 1) bytes. Never destroyed: static strings outlive everything else.
FtCharacterPools& CharacterPools() {
    static FtCharacterPools& pools = *[] {
        auto* created = new FtCharacterPools;
        for (uint32_t k = 0; k < kPoolCount; ++k)
            (*created)[k] = std::make_unique<FcPool>(2 * (k + 1));
        return created;
    }();
    return pools;
}

/// Null for a length that goes to the heap.
FcPool* PoolForLength(uint32_t length) {
    // Length 5 gives index 3, a block of 8 bytes for 6 needed; 126 gives 63, the last pool, and
    // 127 goes to the heap. Widening first keeps the largest length from wrapping to 0.
    const size_t index = (size_t{length} + 1) / 2;
    return index < kPoolCount ? CharacterPools()[index].get() : nullptr;
}

bool IsCountingStrings() {
    return FcDeveloperMode::IsEnabled(FcDeveloperMode::eOption::StringStatistics);
}

constinit char g_no_characters[] = "";

}  // namespace

FcStringCounter::FcStringCounter() {
    if (IsCountingStrings())
        FStatisticStringAllocCount().IncrementValue(1);
}

FcStringCounter::~FcStringCounter() {
    if (IsCountingStrings())
        FStatisticStringAllocCount().DecrementValue(1);
}

struct FcString::sPooledBuffer : sBuffer, FcStringCounter, FcPooled<sPooledBuffer> {};

// Constant initialisation makes this ready before constructors of static strings in other sources
// point at it.
constinit FcString::sBuffer FcString::m_empty_buffer{g_no_characters, 0, 1};

FcString::sBuffer* FcString::sBuffer::CreateEmpty(uint32_t length) {
    if (length == 0)
        return &m_empty_buffer;

    FcPool* pool = PoolForLength(length);
    sBuffer* buffer = new sPooledBuffer;
    *buffer = {pool ? static_cast<char*>(pool->Allocate()) : new char[size_t{length} + 1], length, 1};
    buffer->characters[length] = '\0';
    return buffer;
}

void FcString::sBuffer::Destroy(sBuffer* buffer) {
    // Its count may drift to zero, and its characters are static storage.
    if (buffer == &m_empty_buffer)
        return;

    if (FcPool* pool = PoolForLength(buffer->length))
        pool->Deallocate(buffer->characters);
    else
        delete[] buffer->characters;
    // sBuffer has no virtual destructor, so the cast is needed to run the counter's.
    delete static_cast<sPooledBuffer*>(buffer);
}

void FcString::Purge() {
    for (const auto& pool : CharacterPools())
        pool->Purge();
}
