#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/text/String.h"
#include "game/world/system/Geography.h"

/// The gate of capsule jumps: a fixed body of a star system at which a ship with a charged capsule drive jumps to
/// another Lagrange point, in another system or in the same one. It keeps its links (its destinations: first its
/// partners in other systems, then the other Lagrange points of its own system), the queue of ships waiting to
/// jump, and, through the save game, whether the player knows it. It decides whether a ship is in position to jump
/// and, when it is, hands the jump to the capsule space.
///
/// The system's loader gives it the names of the systems it leads to; the cluster turns those into links as it
/// loads, and then forgets the names. Links are pointers and last no longer than the points: a point that is
/// deleted takes every link that leads to it from its partners, and itself from the cluster's lists.
class icLagrangePointWaypoint : public icGeography {
    ZELK_CLASS(icLagrangePointWaypoint, icGeography)

public:
    // Where a jump may start: within a box and sphere round the point, behind its plane, heading roughly its way.
    static inline float m_min_jump_speed = 100;
    static inline float m_max_jump_speed = 2500;
    static inline float m_max_jump_range = 500;
    /// Taken in radians, so the heading may be some 81 degrees off the point's axis.
    static inline float m_max_jump_angle = 30;
    static constexpr float kRadius = 500;
    /// A queued ship farther than this no longer counts.
    static constexpr double kQueueRangeSquared = 4e8;
    /// The escorts of a ship ahead add at most this to the wait.
    static constexpr float kMaxGroupWait = 4000;
    static constexpr float kWaitPerShip = 2.5f;

    icLagrangePointWaypoint();
    /// The copy has no names, no queue and no destination chosen, but keeps the links.
    icLagrangePointWaypoint(const icLagrangePointWaypoint& other);
    icLagrangePointWaypoint& operator=(const icLagrangePointWaypoint&) = delete;
    ~icLagrangePointWaypoint() override;

    std::unique_ptr<FcObject> Clone() const override;
    bool CanCollide() const override { return true; }
    bool CanCollideWith(const FiSim&) const override { return false; }
    void DrawDebugInfo(FcFont* font, FcPoint<float>& position, uint32_t page) const override;
    /// A Lagrange point has nothing to show of its own.
    void CreateAvatar() override {}
    void DestroyAvatar() override {}

    // The names of the systems it leads to, from the file.

    void AddDestinationSystem(const FcString& name) { m_destination_systems.Add(name); }
    void RemoveDestinationSystems() { m_destination_systems = {}; }
    const FcCompactArray<FcString>& DestinationSystems() const { return m_destination_systems; }
    uint32_t DestinationCount() const { return m_destination_systems.Count(); }
    FcString Destination(uint32_t n) const { return m_destination_systems[n]; }

    // The links.

    void AddDestination(icLagrangePointWaypoint* destination);
    const FcCompactArray<icLagrangePointWaypoint*>& Destinations() const { return m_destinations; }
    /// An index that names no destination means none.
    void SetDestination(int32_t index);
    icLagrangePointWaypoint* Destination() const;
    int32_t DestinationIndex() const { return m_destination_index; }
    bool IsInterstellar() const { return m_interstellar; }
    void SetInterstellar(bool interstellar) { m_interstellar = interstellar; }
    int32_t SecondBodyIndex() const { return m_second_body_index; }
    void SetSecondBodyIndex(int32_t index) { m_second_body_index = index; }

    /// A point in no world counts as known.
    bool IsKnown() const;
    void SetKnown() { SetKnownState(true); }
    void SetUnknown() { SetKnownState(false); }

    // The queue of ships waiting to jump, by identifier.

    void AddJumper(const iiSim* sim);
    void RemoveJumper(const iiSim* sim);
    /// The sim's place in the queue, counting entries dropped on the way, and how far it should wait behind the
    /// ships ahead. -1 when it is not queued.
    int32_t FindJumper(const iiSim* sim, float& wait);
    uint32_t JumperCount() const { return m_jumpers.Count(); }

    /// Registers the sim's jump to the chosen destination, or to the override, when the sim is a ship with a charged
    /// capsule drive, in the jump zone unless `ignore_position`, heading the point's way at a jumping speed.
    bool TryToJump(iiSim& sim, bool ignore_position, icLagrangePointWaypoint* override) const;
    /// The same towards one destination of this point; false when it is none of them.
    bool TryToJump(iiSim& sim, icLagrangePointWaypoint* destination, bool ignore_position,
                   icLagrangePointWaypoint* override) const;

    /// Rises with every change that may change which systems lead into which: a link added, a Lagrange point
    /// made, deleted, or joining or leaving a system, a system made or deleted. A summary of the links is good for
    /// as long as this reads as it did when the summary was made.
    static uint64_t LinkRevision() { return s_link_revision; }
    static void NoteLinkChange() { ++s_link_revision; }

    float MaxJumpRange() const { return m_max_jump_range; }
    float AverageJumpSpeed() const { return (m_min_jump_speed + m_max_jump_speed) * 0.5f; }

private:
    static uint64_t s_link_revision;

    void SetKnownState(bool known);
    bool IsInJumpZone(const FcVector& offset) const;
    /// Takes every link to that point away; the chosen destination follows its link, or is none when the link goes.
    void RemoveLinksTo(const icLagrangePointWaypoint& gone);

    FcCompactArray<FcString> m_destination_systems;
    FcCompactArray<uint32_t> m_jumpers;  ///< In the order they joined.
    FcCompactArray<icLagrangePointWaypoint*> m_destinations;
    /// The points whose links lead here, once for each link, in no particular order; not owned.
    FcCompactArray<icLagrangePointWaypoint*> m_linked_from;
    /// Chosen for the length of one call to a const TryToJump, too.
    mutable int32_t m_destination_index = -1;
    bool m_interstellar = false;
    int32_t m_second_body_index = 0;
};
