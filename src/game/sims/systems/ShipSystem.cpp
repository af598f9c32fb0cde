/*
 * Gives ship systems their common tick, which turns health, power and heat into one efficiency.
 * Simulate first settles damage and repair, then draws power, adds heat and sets the efficiency;
 * derived systems call it from their own Simulate and set the usage that the power demand is based
 * on. Power, repair and heat go through Ship(), which is null until Connect has accepted the ship.
 * The TRI weights count only for the player's ship, and other systems weigh 1.
 */
#include "game/sims/systems/ShipSystem.h"

#include <algorithm>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/career/Log.h"
#include "game/pilots/Pilot.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/SystemDisplay.h"

ZELK_REGISTER_ABSTRACT(iiShipSystem, Property("minimum_efficiency", &iiShipSystem::m_minimum_efficiency),
                       Property("hit_points", &iiShipSystem::m_hit_points),
                       Property("max_hit_points", &iiShipSystem::m_max_hit_points),
                       Property("power", &iiShipSystem::m_power), Property("repair_rate", &iiShipSystem::m_repair_rate),
                       Property("heat_rate", &iiShipSystem::m_heat_rate),
                       Property("cargo_space", &iiShipSystem::m_cargo_space),
                       Property("priority", &iiShipSystem::m_priority),
                       StaticProperty("min_tri_weight", &m_min_tri_weight),
                       StaticProperty("max_tri_weight", &m_max_tri_weight));

namespace {

// The limits of the two weight settings.
constexpr float kLowestMinWeight = 0;
constexpr float kHighestMinWeight = 1;
constexpr float kLowestMaxWeight = 1;
constexpr float kHighestMaxWeight = 3;

/// A destroyed system that shows goes up in this many explosions, each of a random size between these shares of its
/// model's radius.
constexpr int kWreckExplosions = 2;
constexpr float kWreckExplosionLeast = 0.2f;
constexpr float kWreckExplosionMost = 0.4f;

}  // namespace

void iiShipSystem::SetTRIPosition(float propulsion, float weapons, float defence) {
    m_tri_position[TRI_Propulsion] = propulsion;
    m_tri_position[TRI_Weapons] = weapons;
    m_tri_position[TRI_Defence] = defence;
    // The two limits are also settable as properties, so they are brought into range before the
    // weights are worked out from them.
    m_min_tri_weight = std::clamp(m_min_tri_weight, kLowestMinWeight, kHighestMinWeight);
    m_max_tri_weight = std::clamp(m_max_tri_weight, kLowestMaxWeight, kHighestMaxWeight);
    // A third is the even share and weighs 1; the weight runs linearly down to the minimum at 0 and up to the
    // maximum at 1.
    for (size_t type = 0; type < TRI_Count; ++type) {
        const float offset = 3 * m_tri_position[type] - 1;
        // The offset runs from -1 to 2, hence the half on the upper side. With a minimum of 0.5
        // and a maximum of 2, position 0 weighs 0.5, position 2/3 weighs 1.5 and position 1 weighs
        // 2.
        m_tri_weight[type] =
            offset <= 0 ? 1 + offset * (1 - m_min_tri_weight) : 1 + offset * (m_max_tri_weight - 1) * 0.5f;
    }
}

iiShipSystem::iiShipSystem() = default;

// The usage and the power drain belong to the running system and are not carried over.
iiShipSystem::iiShipSystem(const iiShipSystem& other)
    : FcSubsim(other),
      m_cargo_space(other.m_cargo_space),
      m_priority(other.m_priority),
      m_type(other.m_type),
      m_ldsi(other.m_ldsi),
      m_flags(other.m_flags),
      m_hit_points(other.m_hit_points),
      m_max_hit_points(other.m_max_hit_points),
      m_power(other.m_power),
      m_heat_rate(other.m_heat_rate),
      m_minimum_efficiency(other.m_minimum_efficiency),
      m_repair_rate(other.m_repair_rate) {}

// The hit points in the file set the maximum as well, so a loaded system starts undamaged.
bool iiShipSystem::Load(const FcINIFile& file) {
    const bool loaded = FcSubsim::Load(file);
    if (loaded)
        m_max_hit_points = m_hit_points;
    return loaded;
}

void iiShipSystem::TurnOff() {
    if (IsSwitchable())
        m_flags.Set(SwitchedOff);
}

void iiShipSystem::TurnOn() {
    if (IsSwitchable())
        m_flags.Clear(SwitchedOff);
}

void iiShipSystem::ResetOnOff() {
    TurnOn();
}

void iiShipSystem::Connect(icShip* ship) {
    // Only the ship the system is mounted on may claim it.
    if (ship && static_cast<FiSim*>(ship) == Sim())
        m_flags.Set(Connected);
}

void iiShipSystem::Disconnect(icShip*) {
    m_flags.Clear(Connected);
}

icShip* iiShipSystem::Ship() const {
    // Connect checked that the sim is this ship.
    return m_flags.IsSet(Connected) && Sim() ? static_cast<icShip*>(Sim()) : nullptr;
}

bool iiShipSystem::IsPlayer(bool current) const {
    // The player's own ship always counts; the one flown now by remote link only when asked for.
    const iiPilot* player = iiSim::PlayerPilot();
    const icShip* ship = Ship();
    if (!player || !ship)
        return false;
    return (current && player->Ship() == ship) || iiSim::PlayerShip() == ship;
}

// Without a ship the demand is met in full, so a system on its own runs at full power.
float iiShipSystem::UsePower(float demand) const {
    const icShip* ship = Ship();
    return ship ? ship->UsePower(demand) : demand;
}

// Repair is the opposite of power: without a ship there is none.
float iiShipSystem::UseRepair(float demand) const {
    const icShip* ship = Ship();
    return ship ? ship->UseRepairRate(demand) : 0;
}

void iiShipSystem::AddHeatRate(float rate) const {
    if (icShip* ship = Ship())
        ship->AddHeatRate(rate);
}

float iiShipSystem::HealthFactor(float seconds) {
    // A system without a maximum cannot wear out and always counts as healthy; this also keeps the
    // division below from dividing by zero.
    if (m_max_hit_points <= 0)
        return 1;
    if (m_hit_points < m_max_hit_points) {
        if (m_hit_points < 0) {
            m_flags.Set(BelowZero);
            // The floor bounds the repair still to be done: with a maximum of 100, hit points of
            // -250 are raised to -100, so at most 200 points are missing.
            m_hit_points = std::max(m_hit_points, -m_max_hit_points);
            if (m_flags.IsSet(DestroyBelowZero)) {
                Destroy();
                return 0;
            }
        }
        // The ship may grant less than the repair rate asked for, and the repair stops at the
        // maximum.
        m_hit_points = std::min(m_hit_points + UseRepair(m_repair_rate) * seconds, m_max_hit_points);
    }
    return std::clamp(m_hit_points / m_max_hit_points, 0.0f, 1.0f);
}

float iiShipSystem::PowerFactor() {
    if (m_power <= 0)
        return 1;
    // The idle share is drawn even at usage 0, and the rest grows with the usage. With an idle
    // share of 0.2, usage 0.5 and power 10, the demand is (0.5 * 0.8 + 0.2) * 10 = 6.
    const float demand = (m_usage * (1 - kIdlePowerShare) + kIdlePowerShare) * m_power;
    float factor = UsePower(demand) / demand;
    // Recorded before the factor is limited, so it can exceed the rated power; DebugDisplay caps
    // its bar for that reason.
    m_power_drain = factor * m_power;
    if (factor < 0) {
        factor = 0;
        m_flags.Set(UnderPowered);
    } else if (factor > 1) {
        factor = 1;
    } else if (factor <= kUnderPoweredShare) {
        m_flags.Set(UnderPowered);
    }
    return factor;
}

void iiShipSystem::Simulate(float seconds) {
    if (IsDestroyed()) {
        SetEfficiency(0);
        m_usage = 0;
        return;
    }
    m_usage = std::clamp(m_usage, 0.0f, 1.0f);
    // Read before the flags are cleared, so that it still tells how the last tick ended.
    const bool was_working = IsWorking();
    // These two flags describe one tick only; HealthFactor and PowerFactor set them again if the
    // cause persists.
    m_flags.Clear(FcFlags(UnderPowered, BelowZero));

    const float health = HealthFactor(seconds);
    // HealthFactor may have destroyed the system. Destroy has then already zeroed the efficiency
    // and usage, and going on would draw power for a wreck.
    if (IsDestroyed())
        return;
    const float power = PowerFactor();
    if (m_heat_rate > 0)
        AddHeatRate(HeatRate() * power);

    float efficiency = power * health;
    // A hot ship slows everything but the reactor, which would only make matters worse.
    const icShip* ship = Ship();
    // Heat caps the efficiency and does not scale it, so a system already below the cap is not
    // slowed further.
    if (ship && !IsKindOf(icReactor::StaticClass()) && ship->TotalHeat() >= icShip::m_heat_damage_threshold)
        efficiency = std::min(efficiency, kOverheatedEfficiency);
    // Below its minimum a system stops altogether: power 0.5 and health 0.5 make 0.25, which
    // becomes 0 if the minimum is 0.3.
    if (!IsWorking() || efficiency < m_minimum_efficiency)
        efficiency = 0;
    SetEfficiency(efficiency);
    ReportWorkingChange(was_working);
}

void iiShipSystem::ReportWorkingChange(bool was_working) const {
    const bool working = IsWorking();
    icLog* log = icLog::Instance();
    // Only a change is logged, so a system that stays down does not fill the log on each tick.
    if (working != was_working && log && IsPlayer(true))
        log->LogEvent(working ? icLog::E_SystemWorking : icLog::E_SystemShutdown, Name());
}

// This only lowers the hit points. Falling below zero, and being destroyed by it, is dealt with by
// HealthFactor in the next tick.
void iiShipSystem::InflictDamage(float damage, bool suppress) {
    if (m_max_hit_points == 0 || suppress)
        return;
    m_hit_points -= damage;
    icLog* log = icLog::Instance();
    // The size of this one hit decides, not the damage built up so far.
    if (damage > m_max_hit_points * kReportedDamageShare && log && IsPlayer(true))
        log->LogEvent(icLog::E_SystemDamaged, Name());
}

void iiShipSystem::SetUsage(float usage) {
    m_usage = std::clamp(usage, 0.0f, 1.0f);
}

float iiShipSystem::TRIWeight() const {
    return IsPlayer(true) ? m_tri_weight[m_type] : 1.0f;
}

void iiShipSystem::OnEfficiencyChange() const {
    // The ship keeps a copy of what its thrusters and drive make, so that its flight and steering read no system.
    if (auto* ship = FCast<icShip>(Sim()))
        ship->OnSystemEfficiencyChange(*this);
}

void iiShipSystem::Destroy() {
    // The state is settled before the early return below, so a system without an avatar or a world
    // is destroyed just the same.
    m_flags.Set(Destroyed);
    SetEfficiency(0);
    m_usage = 0;
    const icShip* ship = Ship();
    if (!Avatar() || !ship || !ship->World())
        return;
    // The system blows up where it sits and its avatar goes with it: the wreck shows no part of it.
    float radius = 0;
    Avatar()->FindSubtreeWorldRadius(radius);
    for (int i = 0; i < kWreckExplosions; ++i) {
        // For a model radius of 10 each explosion has a radius between 2 and 4.
        const float scale = FnRandom::Uniform(kWreckExplosionLeast, kWreckExplosionMost);
        auto* explosion = new icExplosion(radius * scale, 0);
        // The explosion takes on the ship's velocity, or a moving ship would leave it behind.
        explosion->SetVelocity(ship->Velocity());
        ship->World()->PlaceSim(explosion, WorldPosition());
    }
    // Comes last, because the radius above is measured on the avatar that is released here.
    DetachAvatar().reset();
}

void iiShipSystem::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    nSystemDisplay::Name(font, cursor, Name());
    nSystemDisplay::Bar(font, cursor, "H", nSystemDisplay::kGreen,
                        m_max_hit_points > 0 ? m_hit_points * nSystemDisplay::kBarLength / m_max_hit_points : 0);
    nSystemDisplay::Bar(
        font, cursor, "P", nSystemDisplay::kRed,
        m_power > 0 ? std::min(m_power_drain * nSystemDisplay::kBarLength / m_power, nSystemDisplay::kBarLength) : 0);
    nSystemDisplay::Bar(font, cursor, "U", nSystemDisplay::kGrey, m_usage * nSystemDisplay::kBarLength);
    nSystemDisplay::Bar(font, cursor, "E", nSystemDisplay::kBlue, m_efficiency * nSystemDisplay::kBarLength);
}
