#include <gtest/gtest.h>

#include "game/pilots/steering/Journey.h"

namespace {

/// A goal 100 ahead, accelerations of 10 either way, a top speed of 50 and steps of 0.1 s.
icJourney Ahead(float distance, float velocity) {
    icJourney journey;
    journey.distance = distance;
    journey.velocity = velocity;
    journey.positive_acceleration = 10;
    journey.negative_acceleration = -10;
    journey.max_speed = 50;
    journey.seconds = 0.1f;
    return journey;
}

TEST(JourneyTest, EachPhaseOfTheManoeuvreAsksForItsOwnSpeed) {
    struct sCase {
        const char* story;
        icJourney journey;
        float request;
    };
    icJourney under_way = Ahead(100, 5);
    under_way.step_limited = true;
    icJourney damped = Ahead(3, 0);
    damped.damping_distance = 6;
    icJourney matched = Ahead(10, 30);
    matched.velocity_matched = true;
    icJourney unskilled = Ahead(1e6f, 0);
    unskilled.skill = 0.5f;
    icJourney powerless = Ahead(100, 7);
    powerless.efficiency = 0;
    icJourney behind = Ahead(-100, 0);
    // Coasting faster than the top speed, with nothing to speed up or brake by.
    icJourney drifting = Ahead(100, 80);
    drifting.efficiency = 0;
    const sCase cases[] = {
        {"from rest the peak speed at once", Ahead(100, 0), 31.6228f},
        {"unlimited, the peak for the present speed", Ahead(100, 5), 31.8198f},
        {"under way, one step's acceleration more", under_way, 6},
        {"near the goal the accelerations shrink with it", damped, 3.87298f},
        {"past the peak, the speed wanted on arrival", Ahead(10, 30), 0},
        {"matched, the step that lands on the goal, within the top speed", matched, 50},
        {"a poor pilot is held to his share of the top speed", unskilled, 25},
        {"without authority the speed is kept", powerless, 7},
        {"even beyond the top speed", drifting, 80},
        {"a goal behind runs the other way", behind, -31.6228f},
    };
    for (const sCase& c : cases)
        EXPECT_NEAR(FJourneyRequest(c.journey), c.request, 1e-3f) << c.story;
}

TEST(JourneyTest, ThePeakInsideTheStepGivesTheSpeedThatCoversTheSameGround) {
    // At 10 towards a goal 5.1 ahead the peak is sqrt(5.1 x 10 + 50) = 10.05, reached 0.005 s into the step.
    const float peak = 10.0499f;
    const float t = (peak - 10) / 10;
    const float r = 0.1f - t;
    const float ground = (peak + 10) * 0.5f * t + peak * r - 0.5f * 10 * r * r;
    EXPECT_NEAR(FJourneyRequest(Ahead(5.1f, 10)), 2 * ground / 0.1f - 10, 1e-3f);
}

}  // namespace
