/*
 * Turns changes in a list of sim identifiers into enter and leave calls. Tick and CheckPlayer both
 * end in Update, which compares where the sim is with whether it is listed, so a crossing gives
 * one call however often they run. The concrete regions pass the calls on to the sim.
 */
#include "game/world/system/Region.h"

#include <cmath>

#include "engine/utils/object/Registry.h"
#include "game/sims/base/ThrusterSim.h"
#include "game/world/system/PlayerShip.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER_ABSTRACT(iiRegion);
ZELK_REGISTER(icLDSIRegion);
ZELK_REGISTER(icTrafficControlRegion);

iiRegion::iiRegion(const FcGenericVector<double>& centre, float radius)
    : m_centre(centre), m_radius(radius), m_radius_squared(radius * radius) {}

iiRegion::~iiRegion() = default;

bool iiRegion::IsInside(const FcGenericVector<double>& position) const {
    const FcVector d = FPositionSubtract(position, m_centre);
    // The box test spares most distant sims the squares. With a radius of 100, an offset of (80,
    // 80, 0) passes it but fails the sphere, as 12800 is more than 10000.
    return std::fabs(d.x) <= m_radius && std::fabs(d.y) <= m_radius && std::fabs(d.z) <= m_radius &&
           d.x * d.x + d.y * d.y + d.z * d.z <= m_radius_squared;
}

// The casts below are unchecked: callers must pass only an iiThrusterSim.
void iiRegion::Update(FiSim& sim) {
    const bool inside = IsInside(sim.Position());
    const bool was = ContainsSim(sim.ID());
    // The list changes before the call, so the sim sees itself counted.
    if (inside && !was) {
        m_sims.Add(sim.ID());
        OnSimEnter(static_cast<iiThrusterSim&>(sim));
    } else if (was && !inside) {
        m_sims.RemoveValue(sim.ID());
        OnSimLeave(static_cast<iiThrusterSim&>(sim));
    }
}

void iiRegion::Tick(float) {
    // The sims that died inside leave no call; the one moved into a freed place waits for the next tick.
    for (uint32_t i = 0; i < m_sims.Count(); ++i) {
        if (!FcRegistry::Instance().FindInstance(m_sims[i]))
            m_sims.Remove(i);
    }
    if (!m_p_world)
        return;
    const FiSim* player = icPlayerShip::Get();
    FcCompactArray<uint32_t> ids;
    for (const FiSim* sim : m_p_world->Sims()) {
        if (sim && sim != player && sim->IsKindOf(iiThrusterSim::StaticClass()))
            ids.Add(sim->ID());
    }
    // An enter or leave call may change the world.
    for (const uint32_t id : ids) {
        // Looked up again, since an earlier call may have deleted this sim.
        if (auto* sim = FCast<iiThrusterSim>(FcRegistry::Instance().FindInstance(id)))
            Update(*sim);
    }
}

void iiRegion::CheckPlayer() {
    if (FiSim* player = icPlayerShip::Get(); player && player->IsKindOf(iiThrusterSim::StaticClass()))
        Update(*player);
}

void iiRegion::ForceSimsToLeave() {
    // Walks a copy, in case a call alters the list. Unlike in Update, the sims are still listed
    // while they are told; a sim that stays within the radius enters afresh at the next check.
    for (const uint32_t id : FcCompactArray<uint32_t>(m_sims)) {
        if (auto* sim = FCast<iiThrusterSim>(FcRegistry::Instance().FindInstance(id)))
            OnSimLeave(*sim);
    }
    m_sims = {};
}

void icLDSIRegion::OnSimEnter(iiThrusterSim& sim) {
    sim.EnterLDSInhibitRegion(*this);
}

void icLDSIRegion::OnSimLeave(iiThrusterSim& sim) {
    sim.LeaveLDSInhibitRegion(*this);
}

void icTrafficControlRegion::OnSimEnter(iiThrusterSim& sim) {
    sim.EnterSpeedLimitRegion(m_speed_limit);
    icLDSIRegion::OnSimEnter(sim);
}

void icTrafficControlRegion::OnSimLeave(iiThrusterSim& sim) {
    sim.LeaveSpeedLimitRegion(m_speed_limit);
    icLDSIRegion::OnSimLeave(sim);
}
