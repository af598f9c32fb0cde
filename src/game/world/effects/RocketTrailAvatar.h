/*
 * Fixes the ribbon's ring at 12 points; settings, timing and drawing all come from the trail base.
 */
#pragma once

#include "game/world/effects/TrailAvatar.h"

/// A rocket's trail, of 12 points.
class icRocketTrailAvatar : public icTrailAvatar {
    ZELK_CLASS(icRocketTrailAvatar, icTrailAvatar)

public:
    static constexpr uint32_t kPoints = 12;

    icRocketTrailAvatar() : icTrailAvatar(kPoints) {}

    std::unique_ptr<FcObject> Clone() const override { return std::make_unique<icRocketTrailAvatar>(*this); }
};
