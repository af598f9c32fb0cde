#pragma once

#include <cstdint>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Matrix3x3.h"

/// A random sequence that its seed fixes for good. Peers in a network game rely on drawing alike, so neither the
/// generator nor the number and order of the draws in an operation may change. A copy goes on independently.
class FcRandom {
public:
    explicit FcRandom(uint32_t seed) { SetSeed(seed); }
    FcRandom() : FcRandom(0) {}

    /// Restarts the sequence.
    void SetSeed(uint32_t seed);

    /// From 0 to 1, both included.
    float Float();
    float Float(float low, float high);
    /// A number between the limits, rounded to the nearest, so each limit comes half as often as the others.
    int32_t Int(int32_t low, int32_t high);
    FcColour Colour();
    FcVector UnitVector();

private:
    double Draw();

    uint64_t m_state = 0;  ///< 48 bits.
};

/// The engine's one shared source of random values, for whatever nobody needs to repeat.
class FnRandom {
public:
    static constexpr int32_t kLargestDraw = 32767;

    /// Restarts the shared sequence. It begins at seed 1.
    static void SetSeed(uint32_t seed);
    /// One draw, from 0 to kLargestDraw. The other operations are made of these.
    static int32_t Draw();

    /// From 0 to 1, both included: one draw divided by kLargestDraw. Every random fraction is this one.
    static float Fraction();
    /// (1 - r)·a + r·b for one Fraction r, the limits kept in their order: a value uniform between two limits as
    /// the game's rules work it. Equal limits take no draw.
    static float Uniform(float a, float b);
    /// The limits may come in either order. Equal limits take no draw.
    static float Between(float a, float b);
    /// Runs from `a` to `b` along an S-curve of one draw.
    static float CentreWeighted(float a, float b);
    static FcVector UnitVector();
    /// The z axis, turned by up to `angle` either way about x and then about y.
    static FcVector ConeVector(float angle);
    /// The rotation that takes the z axis to a random direction, with no roll added.
    static FcMatrix3x3 Orientation();
};
