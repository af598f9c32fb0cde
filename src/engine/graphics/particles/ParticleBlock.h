#pragma once

#include <cstdint>

#include "engine/graphics/particles/Particle.h"
#include "engine/utils/memory/AllocatorGlobalPool.h"

/// As many particles as fit one chunk of the global pool. The chunk is taken when the first one is added, so effects
/// that come and go pass the same memory round.
class FcParticleBlock {
public:
    static constexpr uint32_t kCapacity = FcAllocatorGlobalPool::kChunkSize / sizeof(FcParticleBasic);

    FcParticleBlock() = default;
    FcParticleBlock(const FcParticleBlock& other) { *this = other; }
    FcParticleBlock& operator=(const FcParticleBlock& other);
    ~FcParticleBlock() { Release(); }

    uint32_t Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count == kCapacity; }

    FcParticleBasic& operator[](uint32_t index) { return m_p_particles[index]; }
    const FcParticleBasic* begin() const { return m_p_particles; }
    const FcParticleBasic* end() const { return m_p_particles + m_count; }

    /// The block must not be full.
    void Add(const FcParticleBasic& particle);
    /// The last particle takes its place.
    void Remove(uint32_t index) { m_p_particles[index] = m_p_particles[--m_count]; }
    /// Keeps the chunk.
    void Clear() { m_count = 0; }
    /// Clears the block and gives the chunk back.
    void Release();

private:
    FcParticleBasic* m_p_particles = nullptr;
    uint32_t m_count = 0;
};
