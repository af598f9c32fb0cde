#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/utils/containers/Array.h"

/// Temporary memory that is reused from frame to frame. Each nesting level, opened by Begin and closed by
/// End, has one block, which keeps the largest size ever asked of it. Code that needs two blocks at once calls
/// Begin between the two requests.
class FcScratchMemory {
public:
    static FcScratchMemory& Instance();

    void Begin() { ++m_level; }
    /// Does nothing when Purge has closed the level already.
    void End() { m_level = std::max(m_level - 1, kIdle); }

    /// The current level's block. It stays good until that level is asked for more, or until Purge.
    void* Allocate(uint32_t size);
    /// Frees every block and closes every level.
    void Purge();

private:
    static constexpr int32_t kIdle = -1;

    struct sBlock {
        std::unique_ptr<std::byte[]> memory;
        uint32_t size = 0;
    };

    FcScratchMemory() = default;

    int32_t m_level = kIdle;
    FcArray<sBlock> m_blocks;
};
