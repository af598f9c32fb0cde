#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/utils/maths/Vector.h"

/// Where a player's new life begins in a network game, which the server decides for every player alike: on a ring
/// round the map's start, a few kilometres across, at a place of the ring that follows from the player's number, so
/// that players who join together begin apart; never within a clearance of another ship; and after a death, as far
/// from whoever did the killing as the places allow. When the ring is crowded, wider rings round it are tried.
class icSpawnPoints {
public:
    static constexpr double kRingRadius = 2000;  ///< Metres.
    static constexpr double kRingSpacing = 1000;
    static constexpr uint32_t kRingCount = 4;
    static constexpr uint32_t kPlacesPerRing = 12;
    /// Successive player numbers are this many places apart, so that the first few are spread round the ring.
    static constexpr uint32_t kPlayerStride = 5;
    /// No life begins nearer another ship than this, in metres.
    static constexpr double kClearance = 200;

    /// `others` are the positions of every other ship; `killer` where the one who last killed the player is.
    static FcDoubleVector Choose(const FcDoubleVector& centre, uint32_t player, std::span<const FcDoubleVector> others,
                                 const std::optional<FcDoubleVector>& killer);
};
