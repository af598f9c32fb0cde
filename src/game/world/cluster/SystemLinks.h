#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"

class FcWorld;
class icSolarSystem;

/// A small summary of how the systems of a cluster are linked: for each system, the other systems that its Lagrange
/// points have links into, side by side in one array. The cluster map asks of every pair of systems whether they are
/// linked, and in a large cluster nearly no pair is; with the summary such a pair is told apart by reading a few
/// words, without touching the Lagrange points, the registry or the save game.
///
/// The summary only ever says where no link can be. Whether a link is usable (known, on the map, the best way out)
/// is still decided on the points themselves. It is read again from the systems whenever the links may have changed
/// since (see icLagrangePointWaypoint::LinkRevision), so that it never leaves a link out.
class icSystemLinks {
public:
    /// Reads the links of these systems again, unless neither the links' revision, as it reads now (see
    /// icLagrangePointWaypoint::LinkRevision), nor the number of systems has changed since the last reading.
    void Refresh(uint64_t revision, const icSolarSystem* active, const FcCompactArray<icSolarSystem*>& inactive) {
        if (revision != m_revision || inactive.Count() + (active ? 1 : 0) != m_system_count)
            ReadAll(revision, active, inactive);
    }
    /// Forgets every system; the next Refresh reads them all.
    void Clear();

    /// False only when no Lagrange point of `from` has a link into `to`. A system that was not read may lead
    /// anywhere.
    bool MayLeadInto(const FcWorld& from, const FcWorld& to) const;
    /// How many systems were read.
    uint32_t SystemCount() const { return m_spans.Count(); }

private:
    /// Where a system's targets lie in the shared array.
    struct sSpan {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    /// A revision that no reading has.
    static constexpr uint64_t kNeverRead = ~uint64_t{0};

    void ReadAll(uint64_t revision, const icSolarSystem* active, const FcCompactArray<icSolarSystem*>& inactive);
    void Read(const icSolarSystem& system);

    FcMap<const FcWorld*, sSpan> m_spans;
    FcCompactArray<const FcWorld*> m_targets;
    uint64_t m_revision = kNeverRead;
    uint32_t m_system_count = 0;  ///< Of the systems given to the last reading, read or not.
};
