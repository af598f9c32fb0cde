#pragma once

#include <span>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Vector.h"

/// How a star system is lit where the camera is. Near a sun the star light takes on the sun's colour; far from every
/// sun its direction is a blend of the directions of the suns and of the system centre, weighted by their nearness.
/// The star light keeps the brightness of the backdrop's own, whatever its hue, and inside a nebula both lights
/// shift towards the nebula's colour.
///
/// Distances are in units of each sun's radius.
struct icSystemLighting {
    /// What a sun gives: where it is, its radius and its colour.
    struct sSun {
        FcGenericVector<double> position;
        double radius = 1;
        FcColour colour{1, 1, 1};
    };

    struct sInput {
        FcColour star_colour{1, 1, 1};  ///< The backdrop's star light.
        FcColour fill_colour{1, 0, 1};
        std::span<const sSun> suns;
        FcGenericVector<double> focus;   ///< The graphics focus.
        FcGenericVector<double> centre;  ///< The system centre, or the origin.
        FcColour nebula_colour{1, 1, 1};
        float nebula_opacity = 0;
    };

    struct sResult {
        FcColour star;
        FcColour fill;
        /// Towards the light: (0, 0, 0) when nothing gives a direction.
        FcVector sun_direction;
    };

    /// Within this many radii a sun is the nearest sun; within the first it lights fully.
    static constexpr double kNearSun = 50;
    static constexpr double kFullSun = 5;
    /// Beyond this many radii a sun gives the light no direction.
    static constexpr double kFarSun = 5000;

    static sResult Compute(const sInput& input);
};
