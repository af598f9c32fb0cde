/*
 * Fixes the ribbon's ring at 32 points; settings, timing and drawing all come from the trail base.
 */
#pragma once

#include "game/world/effects/TrailAvatar.h"

/// A missile's trail, of 32 points.
class icMissileTrailAvatar : public icTrailAvatar {
    ZELK_CLASS(icMissileTrailAvatar, icTrailAvatar)

public:
    static constexpr uint32_t kPoints = 32;

    icMissileTrailAvatar() : icTrailAvatar(kPoints) {}

    std::unique_ptr<FcObject> Clone() const override { return std::make_unique<icMissileTrailAvatar>(*this); }
};
