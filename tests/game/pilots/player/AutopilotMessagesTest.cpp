/*
 * Checks when the autopilot names a body it steers round, and how often the pilot logs its status
 * messages on the way to a jump. The first test asks the pilot's static predicate directly while a
 * planet is hidden from the map and shown again. The second steps the clock and the pilot's Think
 * together, frame by frame, and picks the new entries out of the log's history.
 */
#include <algorithm>
#include <utility>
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
    // A body can be hidden in two ways, by the save's map record and by the sim's own flag. The
    // first is undone before the second is tried, so each is seen to work alone.
    save.SetMapHidden(*home_system, *planet, true);
    EXPECT_FALSE(icPlayerPilot::IsAvoidanceAnnounced(*planet));
    save.SetMapHidden(*home_system, *planet, false);
    planet->SetSimFlag(FiSim::kHidden);
    EXPECT_FALSE(icPlayerPilot::IsAvoidanceAnnounced(*planet));
    planet->ClearSimFlag(FiSim::kHidden);
}

TEST_F(AutopilotMessagesTest, OnTheWayToAJumpTheAutopilotTellsEachThingItDoesOnceWhileItLasts) {
    icLog log;
    auto* gate = FCast<icLagrangePointWaypoint>(Body("Home to away"));
    ASSERT_NE(gate, nullptr);
    gate->SetDestination(0);
    list->SetUserNavTarget(gate->ID());
    const auto fly = [&](int frames) {
        std::vector<std::pair<int, icLog::eEvent>> told;  // the status messages logged, by frame
        for (int frame = 0; frame < frames; ++frame) {
            clock.RunFrames(1, kFrame);
            // Counting the history before Think leaves out what earlier frames and earlier calls
            // have logged. Frame numbers start again at 0 with each call.
            const uint32_t before = log.HistoryCount();
            pilot->Think(kFrameSeconds);
            for (uint32_t i = before; i < log.HistoryCount(); ++i) {
                const icLog::eEvent event = log.HistoryEntry(i).event;
                if (event == icLog::E_UsingLPRoute || event == icLog::E_CapsuleDriveCharging ||
                    event == icLog::E_QueuingForLP || event == icLog::E_LDSAvoidance)
                    told.emplace_back(frame, event);
            }
        }
        return told;
    };
    const auto times = [](const auto& told, icLog::eEvent event) {
        return std::count_if(told.begin(), told.end(), [&](const auto& line) { return line.second == event; });
    };

    pilot->SetAutopilot(icPlayerPilot::AP_Approach);
    ASSERT_TRUE(pilot->AutopilotEngaged());
    const auto told = fly(400);  // forty seconds of the route
    ASSERT_FALSE(told.empty());
    // At a tenth of a second a frame, frame 39 is the fortieth, four seconds after engaging.
    EXPECT_GE(told[0].first, 39) << "engaging waits one interval first";
    for (size_t i = 1; i < told.size(); ++i)
        EXPECT_GE(told[i].first - told[i - 1].first, 40) << "at most one message every four seconds";
    EXPECT_EQ(times(told, icLog::E_UsingLPRoute), 1) << "the route is told once for as long as it is flown";
    for (const icLog::eEvent event : {icLog::E_CapsuleDriveCharging, icLog::E_QueuingForLP, icLog::E_LDSAvoidance})
        EXPECT_LE(times(told, event), 1) << event;

    // Once the route has ended, a new one is told again.
    pilot->SetAutopilot(icPlayerPilot::AP_Off);
    fly(1);
    pilot->SetAutopilot(icPlayerPilot::AP_Approach);
    ASSERT_TRUE(pilot->AutopilotEngaged());
    // With 39 frames before the first message and 40 between messages, sixty frames have room for
    // one only.
    EXPECT_EQ(times(fly(60), icLog::E_UsingLPRoute), 1);
}

}  // namespace
