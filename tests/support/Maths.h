/*
 * Prints vectors, quaternions and colours, and compares them within a tolerance. Each IsNear
 * returns an assertion result that carries both values, so a failed EXPECT_TRUE shows them.
 */
#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Quaternion.h"

// Readable failures for maths values, and comparisons that allow for rounding: EXPECT_TRUE(IsNear(v, {1, 0, 0})).

template <typename T>
std::ostream& operator<<(std::ostream& out, const FcGenericVector<T>& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

// Prints w first, then the vector part through the operator above, as in (1, (0, 0, 0)).
template <typename T>
std::ostream& operator<<(std::ostream& out, const FcGenericQuaternion<T>& q) {
    return out << '(' << q.w << ", " << q.VectorPart() << ')';
}

inline std::ostream& operator<<(std::ostream& out, const FcColour& colour) {
    return out << colour.GetRGB();
}

// The tolerance bounds the distance between the two points, not each component, and a distance
// equal to it passes.
inline testing::AssertionResult IsNear(const FcVector& actual, const FcVector& expected, float tolerance = 1e-5f) {
    return testing::AssertionResult(FDistance(actual, expected) <= tolerance) << actual << " against " << expected;
}

inline testing::AssertionResult IsNear(const FcColour& actual, const FcColour& expected, float tolerance = 1e-5f) {
    return IsNear(actual.GetRGB(), expected.GetRGB(), tolerance);
}

// Compares squares, which saves a root. A unit q and -q are the same rotation but not near here:
// their difference has a squared magnitude of 4.
inline testing::AssertionResult IsNear(const FcQuaternion& actual, const FcQuaternion& expected,
                                       float tolerance = 1e-5f) {
    return testing::AssertionResult((actual - expected).SquaredMagnitude() <= FSquare(tolerance))
           << actual << " against " << expected;
}
