/*
 * Builds a table of which worlds each system of a cluster leads into, and answers link questions
 * from it. ReadAll empties the table and reads the active system, then the inactive ones; each
 * reading appends one run of distinct targets to the shared array and stores where that run starts
 * and how long it is. MayLeadInto finds the run by the system's address and scans it.
 */
#include "game/world/cluster/SystemLinks.h"

#include "engine/utils/object/Registry.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"

void icSystemLinks::ReadAll(uint64_t revision, const icSolarSystem* active,
                            const FcCompactArray<icSolarSystem*>& inactive) {
    Clear();
    if (active)
        Read(*active);
    for (const icSolarSystem* system : inactive)
        Read(*system);
    // Has to follow Clear, which resets both of these. The count is of the systems given, not of
    // the spans, because Refresh compares it with the same sum.
    m_revision = revision;
    m_system_count = inactive.Count() + (active ? 1 : 0);
}

void icSystemLinks::Clear() {
    m_spans.RemoveAll();
    m_targets.Clear();
    m_revision = kNeverRead;
    m_system_count = 0;
}

void icSystemLinks::Read(const icSolarSystem& system) {
    if (m_spans.Contains(&system))
        return;
    sSpan span{.first = m_targets.Count()};
    for (const uint32_t id : system.LagrangePointSet()) {
        const auto* point = FCast<icLagrangePointWaypoint>(FcRegistry::Instance().FindInstance(id));
        if (!point)
            continue;
        for (const icLagrangePointWaypoint* exit : point->Destinations()) {
            // The system's own points and a point in no world lead nowhere else.
            const FcWorld* world = exit ? exit->World() : nullptr;
            if (!world || world == &system)
                continue;
            bool listed = false;
            // Looks for duplicates from this system's first target on. A world already in another
            // system's run must be added again, since a lookup scans one run alone.
            for (uint32_t k = span.first; k < m_targets.Count() && !listed; ++k)
                listed = m_targets[k] == world;
            if (!listed)
                m_targets.Add(world);
        }
    }
    span.count = m_targets.Count() - span.first;
    m_spans[&system] = span;
}

bool icSystemLinks::MayLeadInto(const FcWorld& from, const FcWorld& to) const {
    const sSpan* span = m_spans.Find(&from);
    if (!span)
        return true;
    const FcWorld* const* targets = m_targets.Data() + span->first;
    for (uint32_t k = 0; k < span->count; ++k) {
        if (targets[k] == &to)
            return true;
    }
    return false;
}
