#pragma once

#include <cfloat>
#include <cstdint>

#include "engine/utils/maths/Vector.h"

/// One object that a ship's sensor has sensed, as the sensor hands it to the ship's contact list. A plain
/// value, copied whole.
struct icContact {
    enum eFlags : uint32_t {
        Friendly = 0x01,
        Neutral = 0x02,
        Hostile = 0x04,
        /// Beyond the sensor's identification range, and not visible to sensors.
        Unidentified = 0x08,
        // The sensor class, from the object's sensor type.
        CraftOrStation = 0x10,
        MinorObject = 0x20,
        /// A navigation object such as an L-point, or one reported whatever its signal.
        Navigation = 0x80,
    };

    /// The range of an object in another star system.
    static constexpr float kOtherSystemRange = FLT_MAX;
    /// The value of the factions' neutral feeling band, which a contact has until the sensor judges it.
    static constexpr int32_t kNeutralFeeling = 2;

    uint32_t sim = 0;  ///< The object's identifier.
    /// The object's position less the sensing ship's, in world axes.
    FcGenericVector<float> offset;
    /// The sensor's approximate distance; kOtherSystemRange for an object in another system.
    float range = 0;
    float strength = 0;  ///< The signal measured.
    float threat = 0;
    uint32_t flags = 0;
    /// The feeling band of the sensing ship's faction towards the object's (icFactions::eFeelingType).
    int32_t feeling = kNeutralFeeling;

    bool IsFlagSet(uint32_t mask) const { return (flags & mask) != 0; }
};
