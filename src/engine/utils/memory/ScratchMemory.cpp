/*
 * Keeps one growing block per nesting level; a request made before any Begin, at level -1, shares
 * the block of level 0.
 */
#include "engine/utils/memory/ScratchMemory.h"

FcScratchMemory& FcScratchMemory::Instance() {
    static FcScratchMemory instance;
    return instance;
}

void* FcScratchMemory::Allocate(uint32_t size) {
    sBlock& block = m_blocks[std::max(m_level, 0)];
    if (block.size < size)
        block = {std::make_unique_for_overwrite<std::byte[]>(size), size};
    return block.memory.get();
}

void FcScratchMemory::Purge() {
    m_blocks = {};
    m_level = kIdle;
}
