#pragma once

#include <cstdint>

#include "engine/utils/maths/Vector.h"

struct FiParticle {
    void AgeStep(float seconds) { life -= seconds; }

    float life = 0;  ///< The seconds it has left.
};

/// The record that a dynamics object keeps for each particle and hands to a drawer. A pair of the two that are made
/// for each other may give the fields other meanings.
struct FcParticleBasic : FiParticle {
    static uint32_t m_next_serial;

    FcVector position;           ///< In the emitter's space if its particles are fixed, otherwise in the world.
    FcVector previous_position;  ///< Kept only for motion blur.
    FcVector velocity;
    float rotation = 0;
    float spin = 0;  ///< Radians a second.
    uint32_t serial = m_next_serial++;
};

static_assert(sizeof(FcParticleBasic) == 52, "The size decides how many particles an effect can have");
