/*
 * Holds the one counter from which particle records draw serials.
 */
#include "engine/graphics/particles/Particle.h"

uint32_t FcParticleBasic::m_next_serial = 0;
