#pragma once

#include <cstdint>

#include "engine/utils/text/String.h"

/// A shot that another machine reports: the named weapon of the firing sim is aimed at the target and told to
/// fire at its next step, as is every weapon of its link. The client and the server treat a reported shot alike,
/// once they have turned the sender's identifiers into their own.
///
/// A target subsystem is looked up among the target's own subsims, so that the weapon aims at that part of the
/// ship it fires at.
class icNetworkFire {
public:
    /// Does nothing unless the shooter is a sim with a weapon of that name that is ready to fire. Answers whether
    /// the weapon was told to fire.
    static bool Apply(uint32_t shooter_id, const FcString& weapon_name, uint32_t target_id,
                      const FcString& target_subsystem);

    /// The identifier of the target's subsim of that name, when the target is a ship that has one; else the
    /// target's own identifier.
    static uint32_t ResolveTargetSubsystem(uint32_t target_id, const FcString& target_subsystem);
};
