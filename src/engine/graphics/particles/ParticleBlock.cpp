/*
 * Fills and empties a block whose memory is one pool chunk, taken by the first Add and given back
 * by Release.
 */
#include "engine/graphics/particles/ParticleBlock.h"

#include <memory>
#include <utility>

FcParticleBlock& FcParticleBlock::operator=(const FcParticleBlock& other) {
    // Without this test Release would empty the block before its own particles were copied.
    if (this != &other) {
        Release();
        for (const FcParticleBasic& particle : other)
            Add(particle);
    }
    return *this;
}

void FcParticleBlock::Add(const FcParticleBasic& particle) {
    if (!m_p_particles)
        m_p_particles = static_cast<FcParticleBasic*>(FcAllocatorGlobalPool::Instance().Allocate());
    std::construct_at(m_p_particles + m_count++, particle);
}

void FcParticleBlock::Release() {
    Clear();
    FcAllocatorGlobalPool::Instance().Deallocate(std::exchange(m_p_particles, nullptr));
}
