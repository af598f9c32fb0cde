#pragma once

#include "engine/utils/maths/Scalar.h"
#include "engine/utils/maths/Vector.h"
#include "game/presentation/hud/core/ElementBases.h"

class FiSim;

/// A lattice of points fixed in the world about the player's ship, each drawn as a short streak along the ship's
/// velocity, so that the player can judge speed in empty space. The lattice's spacing follows the speed in powers
/// of ten, from cruising to travel on the LDS drive; the streaks are orange, or green while the drive is engaged.
class icHUDReferenceGrid : public iiHUDUnderlayElement {
    ZELK_CLASS(icHUDReferenceGrid, iiHUDUnderlayElement)

public:
    static constexpr int32_t kPointsPerSide = 9;
    static constexpr float kSlowest = kTolerance;  ///< Metres a second below which nothing is drawn.
    static constexpr float kBrightnessPerSpeed = 0.007f;
    static constexpr int32_t kLeastExponent = 3;       ///< The lattice is 1000 metres apart or more,
    static constexpr int32_t kMostExponent = 10;       ///< and at most 10^10.
    static constexpr float kExponentBias = 0.3f;       ///< Moves to the next spacing at twice a power of ten.
    static constexpr float kStreakSeconds = 1.0f / 3;  ///< A streak is the way covered in this time.
    static constexpr float kDepthInSpacings = 5.5f;    ///< Streaks fade out at this depth.

    icHUDReferenceGrid();

    void Draw() override;
    /// Draws the lattice for the ship, whose strong root may be another ship that carries it, over a frame of
    /// that many seconds.
    void DrawFor(const FiSim& ship, float frame_seconds);

    /// The spacing of the lattice at a speed.
    static double Spacing(float speed);
    static float Brightness(float speed) { return std::clamp(speed * kBrightnessPerSpeed, 0.0f, 1.0f); }

private:
    FcDoubleVector m_last_position;
};
