// The systems that look after the ship: the autorepair and the crew.

#include "game/sims/systems/Autorepair.h"

#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/Crew.h"
#include "game/sims/systems/SystemDisplay.h"

ZELK_REGISTER(icAutorepair, Property("autorepair_rate", &icAutorepair::m_autorepair_rate));
ZELK_REGISTER(icCrew);

icAutorepair::icAutorepair() {
    SetType(TRI_None);
    SetPriority(3);
    Flags().Set(NotSubTarget);
}

std::unique_ptr<FcObject> icAutorepair::Clone() const {
    return std::make_unique<icAutorepair>(*this);
}

// The program check reads the CPU's mask alone, not HasProgram, so the boost holds even while the
// CPU is not working, and a ship without the program logs nothing tick after tick. With a rate of
// 10, an efficiency of 0.5 and a multiplier of 2, the output is 10.
void icAutorepair::Simulate(float seconds) {
    SetUsage(1);
    iiShipSystem::Simulate(seconds);
    m_output = Efficiency() * m_autorepair_rate;
    icShip* ship = Ship();
    const icCPU* cpu = ship ? ship->CPU() : nullptr;
    if (cpu && cpu->HoldsProgram(icCPU::P_Repair))
        m_output *= cpu->RepairOutputMultiplier();
    // The output is handed over as a rate, not scaled by the length of the tick.
    if (ship)
        ship->AddRepairRate(m_output);
}

void icAutorepair::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    nSystemDisplay::Text(font, cursor, FcString::Formatted("Output: %g", double(m_output)));
}

icCrew::icCrew() {
    SetType(TRI_None);
    SetPriority(3);
}

std::unique_ptr<FcObject> icCrew::Clone() const {
    return std::make_unique<icCrew>(*this);
}

void icCrew::Simulate(float seconds) {
    // Usage is set back to zero before every base tick, so the crew never asks for power.
    SetUsage(0);
    iiShipSystem::Simulate(seconds);
}
