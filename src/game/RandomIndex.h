#pragma once

#include <cstdint>

#include "engine/utils/maths/Random.h"

/// A random index below `count`, which must be at least 1, from the shared generator: the draw modulo twice the
/// count, halved. The game's picks of a model, a child, an edge or a channel are all made this way, and what they
/// pick shows in held results, so write a new one through here rather than as a plain modulo.
inline uint32_t FRandomIndex(uint32_t count) {
    return uint32_t(FnRandom::Draw()) % (2 * count) / 2;
}
