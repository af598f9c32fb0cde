/*
 * Runs a store of power as a cycle of four states, stepped once per tick, and builds the emergency
 * supply and the jump drive on it. Filling and emptying advance by themselves, but a full store
 * stays full until Discharge is called. The EPS makes that call itself when the reactor is weak or
 * missing, while the capsule drive leaves it to others.
 */
#include "game/sims/systems/Capacitor.h"

#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/sims/systems/EPS.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/SystemDisplay.h"

ZELK_REGISTER(icCapacitor, Property("capacity", &icCapacitor::m_capacity),
              Property("output_power", &icCapacitor::m_output_power));
ZELK_REGISTER(icEPS);
ZELK_REGISTER(icCapsuleDrive);

// DebugDisplay indexes this array with the state, so the names must keep the order of eState.
const std::array<const char*, icCapacitor::StateCount> icCapacitor::m_state_names{"Discharged", "Charging", "Charged",
                                                                                  "Discharging"};

icCapacitor::icCapacitor() {
    SetType(TRI_None);
    SetPriority(0);
}

// Charge and state are left out on purpose of the copy's list and start from their defaults, so a
// copy has to charge from nothing.
icCapacitor::icCapacitor(const icCapacitor& other)
    : iiShipSystem(other), m_capacity(other.m_capacity), m_output_power(other.m_output_power) {}

std::unique_ptr<FcObject> icCapacitor::Clone() const {
    return std::make_unique<icCapacitor>(*this);
}

void icCapacitor::Discharge() {
    if (m_state == Charging || m_state == Charged)
        m_state = Discharging;
}

// Full means above the capacity, not equal to it. With a capacity of 100 and 25 gained per tick,
// the fourth tick reaches 100 and the fifth ends the charging and clamps the excess. At zero power
// the charge could never grow, so the store counts as full at once.
void icCapacitor::Store(float seconds) {
    m_charge += Efficiency() * Power() * seconds;
    if (m_charge > m_capacity || Power() == 0) {
        m_state = Charged;
        m_charge = m_capacity;
    }
}

void icCapacitor::Release(float seconds) {
    // A store with no output of its own would never empty, and never charge again: it gives its all at once.
    m_charge = m_output_power > 0 ? m_charge - seconds * m_output_power : 0;
    if (m_charge <= 0) {
        m_charge = 0;
        m_state = Discharged;
    }
    // The tick that empties the store still pays out in full. Efficiency scales what the ship
    // receives but not the drain, so a damaged store yields less from the same charge.
    if (icShip* ship = Ship())
        ship->AddPower(Efficiency() * m_output_power);
}

void icCapacitor::Simulate(float seconds) {
    iiShipSystem::Simulate(seconds);
    switch (m_state) {
        case Discharged: m_state = Charging; break;
        case Charging: Store(seconds); break;
        case Discharging: Release(seconds); break;
        case Charged:
        case StateCount: break;
    }
    // Set after the switch, so the usage follows the state just entered and a store that has
    // filled up stops drawing.
    SetUsage(m_state == Charging ? 1.0f : 0.0f);
}

void icCapacitor::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    nSystemDisplay::Bar(font, cursor, "C", nSystemDisplay::kYellow,
                        m_capacity > 0 ? m_charge * nSystemDisplay::kBarLength / m_capacity : 0);
    nSystemDisplay::Text(font, cursor, FcString::Formatted("%s", m_state_names[m_state]));
}

icEPS::icEPS() = default;

std::unique_ptr<FcObject> icEPS::Clone() const {
    return std::make_unique<icEPS>(*this);
}

// The base tick runs first, so a store that fills up in this tick can be set discharging at once
// and gives power from the next. It is not tapped while still charging, and once started it runs
// until empty even if the reactor recovers.
void icEPS::Simulate(float seconds) {
    icCapacitor::Simulate(seconds);
    if (State() == Discharging)
        return;
    const icShip* ship = Ship();
    const icReactor* reactor = ship ? ship->Reactor() : nullptr;
    if (reactor && reactor->Efficiency() >= kHealthyReactor)
        return;
    if (State() == Charged)
        Discharge();
}

icCapsuleDrive::icCapsuleDrive() {
    SetType(TRI_Propulsion);
    SetPriority(1);
}

std::unique_ptr<FcObject> icCapsuleDrive::Clone() const {
    return std::make_unique<icCapsuleDrive>(*this);
}
