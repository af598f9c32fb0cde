#include <cstddef>
#include <memory>

#include <gtest/gtest.h>

#include "game/career/Log.h"
#include "game/presentation/director/Director.h"
#include "game/sims/systems/Drive.h"
#include "tests/game/support/PlayerFixture.h"

namespace {

/// The player at the controls of their own fighter, with a drone in reach of a remote link.
class PlayerShipTest : public PlayerFixture {
protected:
    PlayerShipTest() { drone.SetRemoteProtocols(true); }

    icShip& drone = SpawnShip("ini:/ships/fighter", {0, 0, 1000});
};

TEST_F(PlayerShipTest, ThePlayerFliesByHandUntilTheAutopilotTakesOver) {
    EXPECT_EQ(own.AIPilot(), nullptr);
    EXPECT_EQ(own.AITarget(), nullptr);
    list->Update(kFrameSeconds);
    list->TargetSim(drone.ID());
    pilot->SetAutopilot(icPlayerPilot::AP_Approach);
    ASSERT_TRUE(pilot->AutopilotEngaged());
    EXPECT_EQ(own.AIPilot(), &pilot->AutopilotAI());
    EXPECT_EQ(own.AITarget(), &pilot->AutopilotAI().Target());
    pilot->SetAutopilot(icPlayerPilot::AP_Off);
    EXPECT_EQ(own.AIPilot(), nullptr);
}

TEST_F(PlayerShipTest, AShipFlownByHandIsWarnedOfAStationItWouldMeetInSecondsNotOfOneItDriftsTowards) {
    WriteFile("sims/station.ini",
              "[Class]\nname = iiSim\n[Properties]\nhit_points = 10\nradius = 600\ntype = T_Station\n");
    const std::unique_ptr<FiSim> station = FiSim::Create("ini:/sims/station");
    ASSERT_NE(station, nullptr);
    icLog::Create();
    icLog& log = *icLog::Instance();
    struct sCase {
        float closing;  ///< Metres a second, straight at the station 4 km ahead.
        bool warned;
    };
    // At rest after its start a fighter may creep along at a thousandth of a metre a second.
    for (const sCase c : {sCase{0.001f, false}, sCase{100, false}, sCase{600, true}}) {
        own.SetVelocity({0, 0, c.closing});
        own.OnPotentialCollision(*station, {0, 0, 4000});
        FcString line;
        icLog::eEvent event = icLog::E_ScriptEvent;
        EXPECT_EQ(log.GetCaution(line, event) && event == icLog::E_ProximityWarning, c.warned) << c.closing << " m/s";
    }
    icLog::Destroy();
}

TEST_F(PlayerShipTest, TheOwnShipStaysThePlayersWhileADroneIsFlownByRemoteLink) {
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    EXPECT_TRUE(own.IsPlayerShip());
    EXPECT_FALSE(drone.IsPlayerShip());

    // Systems of the drone answer for the player only when asked for the ship flown now.
    const auto* own_drive = own.Drive();
    const auto* drone_drive = drone.Drive();
    ASSERT_NE(own_drive, nullptr);
    ASSERT_NE(drone_drive, nullptr);
    EXPECT_TRUE(own_drive->IsPlayer(false));
    EXPECT_TRUE(own_drive->IsPlayer(true));
    EXPECT_FALSE(drone_drive->IsPlayer(false));
    EXPECT_TRUE(drone_drive->IsPlayer(true));
}

TEST_F(PlayerShipTest, KillingTheDroneBringsThePlayerHomeAndKillingTheOwnShipOnlyHidesIt) {
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    drone.Kill();
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), &own);
    EXPECT_EQ(own.Pilot(), pilot.get());

    own.Kill();
    EXPECT_TRUE(own.IsSimFlagSet(FiSim::kHidden));
}

TEST_F(PlayerShipTest, ThePlayersPilotKnowsTheOutermostLDSInhibitRegionItIsIn) {
    alignas(std::max_align_t) std::byte outer_storage[64] = {};
    alignas(std::max_align_t) std::byte inner_storage[64] = {};
    auto& outer = *reinterpret_cast<icLDSIRegion*>(outer_storage);
    auto& inner = *reinterpret_cast<icLDSIRegion*>(inner_storage);
    own.EnterLDSInhibitRegion(outer);
    own.EnterLDSInhibitRegion(inner);
    EXPECT_EQ(pilot->LDSIRegion(), &outer);
    own.LeaveLDSInhibitRegion(inner);
    EXPECT_EQ(pilot->LDSIRegion(), &outer);
    own.LeaveLDSInhibitRegion(outer);
    EXPECT_EQ(pilot->LDSIRegion(), nullptr);
    // Another ship's regions are none of the player's business.
    drone.EnterLDSInhibitRegion(outer);
    EXPECT_EQ(pilot->LDSIRegion(), nullptr);
}

TEST_F(PlayerShipTest, TheDirectorIsCuedWhenAShipDiesAndWhenItUndocks) {
    // A fresh director for each cue, so that no shot in progress holds the next one back.
    auto director = std::make_unique<icDirector>();
    ASSERT_TRUE(director->ChangeMode(icDirector::MODE_DIRECTOR, true));
    own.SetDockingPriority(10);
    ASSERT_TRUE(drone.Dock(&own));
    ASSERT_EQ(drone.Parent(), &own);
    drone.Undock(true, true);
    EXPECT_EQ(director->Event(), icDirector::EV_UNDOCK);
    // The ship that leaves first, the one it leaves second.
    EXPECT_EQ(director->Focus(), drone.ID());
    EXPECT_EQ(director->SecondaryFocus(), own.ID());

    director.reset();
    director = std::make_unique<icDirector>();
    ASSERT_TRUE(director->ChangeMode(icDirector::MODE_DIRECTOR, true));
    drone.Kill();
    EXPECT_EQ(director->Event(), icDirector::EV_KILLED);
    EXPECT_EQ(director->Focus(), drone.ID());
}

}  // namespace
