#include <gtest/gtest.h>

#include "engine/utils/config/DeveloperMode.h"
#include "game/career/SaveGame.h"
#include "game/sims/systems/Sensor.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/PlayerFixture.h"
#include "tools/writers/SystemWriter.h"

namespace {

/// The player's fighter in the active one of the two systems of a cluster, with a dim hidden body far off beside
/// it, and a fighter with a hidden body in the other system.
class SenseEverythingTest : public PlayerFixture {
protected:
    SenseEverythingTest() {
        for (const char* name : {"home", "away"}) {
            FcSystemWriter file;
            file.bodies.push_back({.kind = 2, .name = "centre"});
            WriteFile(std::string("geog/far/") + name + ".map", file.Bytes());
        }
        WriteFile("geog/clusters.ini", "[far]\nsystem[] = map:/geog/far/home\nsystem[] = map:/geog/far/away\n");
        EXPECT_TRUE(cluster.Load("far"));
        home = cluster.FindSystem("home");
        away = cluster.FindSystem("away");
        cluster.SetActiveSystem(home);
        Move(own, *home);
        far_body = &Body(*home);
        stranger = &SpawnShip("ini:/ships/fighter", {0, 0, 5000});
        Move(*stranger, *away);
        hidden_away = &Body(*away);
    }
    ~SenseEverythingTest() override {
        FcDeveloperMode::Enable(m_developer);
        Move(own, *world);
    }

    void Move(FiSim& sim, FcWorld& to) {
        sim.World()->RemoveSim(&sim);
        to.AddSim(&sim);
    }
    /// A station-like body too dim and far to be sensed, and not visible to sensors.
    static iiSim& Body(FcWorld& system) {
        auto* body = new iiSim;
        body->SetSensorType(iiSim::eSensorType(3));
        body->SetBrightness(0.01f);
        body->SetSensorVisibility(false);
        system.PlaceSim(body, {0, 0, 9e5});
        return *body;
    }
    bool Sensed(const FiSim& sim) const {
        for (uint32_t i = 0; i < list->Count(); ++i) {
            if (list->Contact(i).sim == sim.ID())
                return true;
        }
        return false;
    }
    void SwitchShowAllContacts() {
        Press(icPlayerPilot::B_DevShowAllContacts);
        own.Think(0.1f);  // the pilot takes its commands as its ship thinks
    }

    bool m_developer = FcDeveloperMode::IsEnabled();
    icSaveGame save;
    icCluster cluster;
    icSolarSystem* home = nullptr;
    icSolarSystem* away = nullptr;
    iiSim* far_body = nullptr;
    icShip* stranger = nullptr;
    iiSim* hidden_away = nullptr;
};

TEST_F(SenseEverythingTest, ADeveloperShowingAllContactsSensesTheCraftOfEverySystemAndAllOfHisOwn) {
    ASSERT_NE(own.Sensor(), nullptr);
    ASSERT_EQ(own.ContactList(), list.get());
    FcDeveloperMode::Enable(true);
    own.Sensor()->UpdateContacts();
    EXPECT_FALSE(Sensed(*far_body));
    EXPECT_FALSE(Sensed(*stranger));

    SwitchShowAllContacts();
    ASSERT_TRUE(pilot->ShowAllContacts());
    own.Sensor()->UpdateContacts();
    EXPECT_TRUE(Sensed(*far_body));
    EXPECT_TRUE(Sensed(*stranger));
    // Elsewhere only craft.
    EXPECT_FALSE(Sensed(*hidden_away));

    // Out of developer mode the switch does nothing.
    FcDeveloperMode::Enable(false);
    own.Sensor()->UpdateContacts();
    EXPECT_FALSE(Sensed(*far_body));
    EXPECT_FALSE(Sensed(*stranger));
}

}  // namespace
