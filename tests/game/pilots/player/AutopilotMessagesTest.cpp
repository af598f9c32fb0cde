#include <vector>

#include <gtest/gtest.h>

#include "game/career/Log.h"
#include "game/pilots/player/PlayerPilot.h"
#include "tests/game/presentation/hud/pages/PagesFixture.h"

namespace {

/// The player's fighter in a system of bodies, as the map shows them.
using AutopilotMessagesTest = PagesFixture;

TEST_F(AutopilotMessagesTest, SteeringRoundABodyNamesItOnlyWhenTheMapShowsIt) {
    icGeography* planet = Body("Planet One");
    ASSERT_NE(planet, nullptr);
    EXPECT_TRUE(icPlayerPilot::IsAvoidanceAnnounced(*planet));
    EXPECT_TRUE(icPlayerPilot::IsAvoidanceAnnounced(*own)) << "a ship is no body of the map";
    save.SetMapHidden(*home_system, *planet, true);
    EXPECT_FALSE(icPlayerPilot::IsAvoidanceAnnounced(*planet));
    save.SetMapHidden(*home_system, *planet, false);
    planet->SetSimFlag(FiSim::kHidden);
    EXPECT_FALSE(icPlayerPilot::IsAvoidanceAnnounced(*planet));
    planet->ClearSimFlag(FiSim::kHidden);
}

TEST_F(AutopilotMessagesTest, OnTheWayToAJumpTheAutopilotTellsWhatItDoesAtMostEveryFourSeconds) {
    icLog log;
    auto* gate = FCast<icLagrangePointWaypoint>(Body("Home to away"));
    ASSERT_NE(gate, nullptr);
    gate->SetDestination(0);
    list->SetUserNavTarget(gate->ID());
    pilot->SetAutopilot(icPlayerPilot::AP_Approach);
    ASSERT_TRUE(pilot->AutopilotEngaged());
    std::vector<int> told;  // the frames at which a status message was logged
    for (int frame = 0; frame < 120; ++frame) {
        clock.RunFrames(1, kFrame);
        const uint32_t before = log.HistoryCount();
        pilot->Think(kFrameSeconds);
        for (uint32_t i = before; i < log.HistoryCount(); ++i) {
            const icLog::eEvent event = log.HistoryEntry(i).event;
            if (event == icLog::E_UsingLPRoute || event == icLog::E_CapsuleDriveCharging ||
                event == icLog::E_QueuingForLP || event == icLog::E_LDSAvoidance)
                told.push_back(frame);
        }
    }
    ASSERT_GE(told.size(), 2u);
    EXPECT_GE(told[0], 39) << "engaging waits one interval first";
    for (size_t i = 1; i < told.size(); ++i)
        EXPECT_GE(told[i] - told[i - 1], 40);
}

}  // namespace
