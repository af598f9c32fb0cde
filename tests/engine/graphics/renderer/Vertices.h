/*
 * Flattens the positions, texture coordinates or alphas of a recorded draw, in drawing order, and
 * compares such lists within a tolerance.
 */
#pragma once

#include <gmock/gmock.h>

#include "tests/support/Graphics.h"

// One aspect of a draw's vertices as a flat list, to compare with Near: EXPECT_THAT(XY(draw), Near({0, 0, 10, 0})).

inline std::vector<float> XY(const RecordingDevice::sDraw& draw) {
    std::vector<float> values;
    for (const auto& vertex : draw.vertices)
        values.insert(values.end(), {vertex.x, vertex.y});
    return values;
}

// Two values a vertex, u before v, so the six vertices of a text glyph give twelve.
inline std::vector<float> UV(const RecordingDevice::sDraw& draw) {
    std::vector<float> values;
    for (const auto& vertex : draw.vertices)
        values.insert(values.end(), {vertex.state.u, vertex.state.v});
    return values;
}

inline std::vector<float> Alphas(const RecordingDevice::sDraw& draw) {
    std::vector<float> values;
    for (const auto& vertex : draw.vertices)
        values.push_back(vertex.state.alpha);
    return values;
}

// Pointwise also fails when the lengths differ, so a missing or extra vertex is caught. The
// default tolerance is well below one texel of a 256 page, about 0.0039.
inline testing::Matcher<const std::vector<float>&> Near(const std::vector<float>& expected, float tolerance = 1e-3f) {
    return testing::Pointwise(testing::FloatNear(tolerance), expected);
}
