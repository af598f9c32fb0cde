#include "game/pilots/player/LDSClearance.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/sim/world/World.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/base/ThrusterSim.h"
#include "game/world/system/Geography.h"
#include "game/world/system/Planet.h"
#include "game/world/system/SolarSystem.h"

namespace {

/// The bodies that a run must stop short of. Ships move out of the way, or are passed through under LDS.
bool IsFixedBody(const iiSim& sim) {
    const iiSim::eType type = sim.Type();
    return type == iiSim::T_Planet || type == iiSim::T_Star || type == iiSim::T_Station;
}

/// The distance along the nose to where the path enters the body's keep-out sphere, below zero for a ship inside
/// it; none when the path misses the sphere or the body lies behind, so that a ship inside is free to leave.
std::optional<double> PathEntry(const iiThrusterSim& ship, const iiSim& body) {
    // In doubles, and across the path measured directly: the square of a planet's distance in floats would
    // swamp the few metres by which a station lies off the nose.
    const FcDoubleVector nose(ship.DirectionToWorld({0, 0, 1}));
    const FcDoubleVector offset = body.Position() - ship.Position();
    const double along = FDotProduct(offset, nose);
    if (along <= 0)
        return std::nullopt;
    const double reach = double(icLDSClearance::KeepOutRadius(body)) + ship.BoundsRadius();
    const double across_squared = (offset - nose * along).LengthSquared();
    if (across_squared > reach * reach)
        return std::nullopt;
    return along - std::sqrt(reach * reach - across_squared);
}

}  // namespace

float icLDSClearance::KeepOutRadius(const iiSim& body) {
    const float hull = std::max(body.Radius(), body.BoundsRadius());
    const iiSim::eType type = body.Type();
    if (type == iiSim::T_Planet || type == iiSim::T_Star)
        return hull * (1 + icPlanet::HeatDistanceAsRadiusMultiplier());
    return hull;
}

icLDSClearance icLDSClearance::Ahead(const iiThrusterSim& ship) {
    icLDSClearance clearance;
    const FcWorld* world = ship.World();
    if (!world)
        return clearance;
    const auto consider = [&](const FiSim* sim) {
        const auto* body = FCast<iiSim>(sim);
        if (!body || body == &ship || !IsFixedBody(*body))
            return;
        const std::optional<double> entry = PathEntry(ship, *body);
        const double room = entry ? *entry - icAITarget::LDSStandOff() : 0;
        if (entry && room < clearance.m_room)
            clearance.m_room = room;
    };
    // A star system lists its planets and suns, and its stations apart; any other world is searched whole.
    if (const icSolarSystem* system = FCast<icSolarSystem>(world)) {
        for (const icGeography* body : system->LDSObstacles())
            consider(body);
        for (const uint32_t station : system->HabitatSet())
            consider(FFind<FiSim>(station));
    } else {
        for (const FiSim* sim : world->Sims())
            consider(sim);
    }
    return clearance;
}

bool icLDSClearance::AllowsEngaging() const {
    return m_room + icAITarget::LDSStandOff() > icAITarget::LDSEntryDistance();
}

float icLDSClearance::SpeedLimit(float seconds) const {
    // A frame in which nothing moves needs no limit.
    if (std::isinf(m_room) || !(seconds > 0))
        return std::numeric_limits<float>::infinity();
    if (m_room <= 0)
        return 0;
    return float(m_room / (double(seconds) * icAITarget::LDSTimeStepMultiplier()));
}
