#pragma once

#include <bit>
#include <cstdint>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "platform/direct3d/Direct3D.h"

// From the engine's values to those of the display layer.

/// 0xAARRGGBB. Each channel is clamped, so that none spills into its neighbour, and truncated.
inline uint32_t FPackColour(float red, float green, float blue, float alpha) {
    const auto level = [](float channel) { return static_cast<uint32_t>(FClamped(channel, 0, 1) * 255); };
    return level(alpha) << 24 | level(red) << 16 | level(green) << 8 | level(blue);
}

inline uint32_t FPackColour(const FcColour& opaque) {
    return FPackColour(opaque.r, opaque.g, opaque.b, 1);
}

inline Float3 FToFloat3(const FcVector& vector) {
    return {vector.x, vector.y, vector.z};
}

inline Matrix4 FToMatrix4(const FcMatrix4x4& matrix) {
    return std::bit_cast<Matrix4>(matrix.elements);
}
