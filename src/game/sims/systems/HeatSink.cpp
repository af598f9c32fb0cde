// The systems that heat the ship and the one that cools it.

#include "game/sims/systems/HeatSink.h"

#include <algorithm>

#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/Thrusters.h"

ZELK_REGISTER(icHeatSink, Property("heat_loss_rate", &icHeatSink::m_heat_loss_rate));
ZELK_REGISTER(icDrive);
ZELK_REGISTER(icThrusters);

icHeatSink::icHeatSink() {
    SetType(TRI_None);
    SetPriority(3);
}

std::unique_ptr<FcObject> icHeatSink::Clone() const {
    return std::make_unique<icHeatSink>(*this);
}

float icHeatSink::HeatLoss(float total_heat) const {
    const float full_rate_heat = icShip::m_heat_damage_threshold * kFullRateHeat;
    if (total_heat >= full_rate_heat)
        return m_heat_loss_rate;
    // Without a threshold there is no curve to follow.
    if (full_rate_heat <= 0)
        return m_heat_loss_rate * kMinimumRateShare;
    // Below the full-rate point the share follows a parabola that flattens as it nears that point.
    // With a threshold of 100 the point is 90: heat 45 gives a share of 1 - 2025 / 8100 = 0.75,
    // while heat 0 gives 0 and is lifted to the minimum of 0.2.
    const float below = total_heat - full_rate_heat;
    const float share = 1 - below * below / (full_rate_heat * full_rate_heat);
    return m_heat_loss_rate * std::max(kMinimumRateShare, share);
}

// Cooling reaches the ship as a negative heat rate, worked out afresh each tick from its total
// heat; off a ship the sink removes nothing.
void icHeatSink::Simulate(float seconds) {
    iiShipSystem::Simulate(seconds);
    if (icShip* ship = Ship())
        ship->AddHeatRate(-HeatLoss(ship->TotalHeat()));
    SetUsage(0);
}

icDrive::icDrive() {
    SetType(TRI_Propulsion);
    SetPriority(3);
}

std::unique_ptr<FcObject> icDrive::Clone() const {
    return std::make_unique<icDrive>(*this);
}

float icDrive::HeatRate() const {
    const icShip* ship = Ship();
    return ship ? ship->TotalForceRatio() * MaxHeatRate() : 0;
}

icThrusters::icThrusters() {
    SetType(TRI_Propulsion);
    SetPriority(3);
}

std::unique_ptr<FcObject> icThrusters::Clone() const {
    return std::make_unique<icThrusters>(*this);
}

// Follows the ship's turning effort where the drive follows its thrust: a torque ratio of 0.5 and
// a maximum rate of 40 give 20.
float icThrusters::HeatRate() const {
    const icShip* ship = Ship();
    return ship ? ship->TotalTorqueRatio() * MaxHeatRate() : 0;
}
