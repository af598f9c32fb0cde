#include <gtest/gtest.h>

#include "game/sims/base/Sim.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

namespace {

// Ships, sensors and the AI ask a sim's faction how it feels, so a sim never answers none while factions exist.
TEST(SimFactionTest, ASimWithoutAFactionAnswersTheNeutralOne) {
    iiSim before;
    EXPECT_EQ(before.Faction(), nullptr) << "no factions yet";

    icFactions factions;
    EXPECT_EQ(before.Faction(), &factions.NeutralFaction());

    iiSim sim;
    icFaction* pirates = factions.CreateFaction("Pirates", 3);
    sim.SetFaction(pirates);
    EXPECT_EQ(sim.Faction(), pirates);
    sim.SetFaction(nullptr);
    EXPECT_EQ(sim.Faction(), pirates) << "null changes nothing";
}

}  // namespace
