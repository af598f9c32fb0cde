/*
 * Flies the player's fighter under LDS among bodies placed by hand, and checks when the drive
 * refuses to start, where a run ends and how a turn towards a body limits the speed. The key and
 * lever go through the pilot, the ticks move the ship, and the results are read from the ship, the
 * pilot and the log. The expected distances come from the same stand-off and time step multiplier
 * that the autopilot's steering uses, so they follow if those change.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/utils/object/Value.h"
#include "game/career/Log.h"
#include "game/pilots/player/LDSClearance.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/systems/LDSDrive.h"
#include "tests/game/support/PlayerFixture.h"

namespace {

using P = icPlayerPilot;

/// The player's fighter with a fast LDS drive, nose along +z, in a world of bodies that each test places.
class PlayerLDSTest : public PlayerFixture {
protected:
    static constexpr float kTopSpeed = 2e7f;

    PlayerLDSTest() {
        // The properties are set before the drive is mounted on the ship.
        drive->SetProperty("max_speed", kTopSpeed);
        drive->SetProperty("acceleration", 1.5f);
        drive->SetProperty("ramp_up_time", 1.0f);
        own.AddSubsim(drive);
    }
    ~PlayerLDSTest() override {
        // The drive is taken off the ship before it is deleted, so the ship is not left holding a
        // dead pointer.
        own.RemoveSubsim(drive);
        delete drive;
    }

    iiSim& Place(iiSim::eType type, float radius, const FcDoubleVector& where) {
        auto* body = new iiSim;
        body->SetType(type);
        body->SetRadius(radius);
        // The world holds the body from here on. A test that takes it out again with RemoveSim has
        // to delete it itself.
        world->PlaceSim(body, where);
        return *body;
    }

    /// The throttle lever pushed from one end to the other.
    void FullThrottle() {
        // The lever's first message only finds where it stands; the second one sets the throttle.
        Move(P::A_Throttle, -1);
        Move(P::A_Throttle, 1);
    }

    /// Since the entry of the log with that number.
    bool Logged(icLog::eEvent event, uint32_t since = 0) const {
        for (uint32_t i = since; i < log.HistoryCount(); ++i)
            if (log.HistoryEntry(i).event == event)
                return true;
        return false;
    }

    icLog log;
    icLDSDrive* drive = new icLDSDrive;
};

TEST_F(PlayerLDSTest, TheDriveWillNotStartWithABodyInTheWayCloserThanTheAutopilotWouldStart) {
    constexpr float kStation = 150;
    constexpr float kPlanet = 1e6f;
    // Heat reaches half a radius above a planet's surface.
    constexpr double kHeat = 1.5 * kPlanet;
    struct sCase {
        const char* what;
        iiSim::eType type;
        float radius;
        FcDoubleVector where;
        bool refused;
    };
    // The distances lie on either side of the limit: 45 km is refused and 60 km allowed. For a
    // planet they count from the edge of its heat, so one centred 1,540 km away is refused. Off
    // the nose, what matters is whether the path meets the body: 100 m aside is within a station's
    // radius of 150 m, while 3 km aside is clear.
    const sCase cases[] = {
        {"a station 3 km ahead", iiSim::T_Station, kStation, {0, 0, 3000}, true},
        {"a station 45 km ahead", iiSim::T_Station, kStation, {0, 0, 45000}, true},
        {"a station just off the nose", iiSim::T_Station, kStation, {100, 0, 3000}, true},
        {"a station 60 km ahead", iiSim::T_Station, kStation, {0, 0, 60000}, false},
        {"a station 3 km abeam", iiSim::T_Station, kStation, {3000, 0, 3000}, false},
        {"a station behind", iiSim::T_Station, kStation, {0, 0, -3000}, false},
        {"a planet whose heat begins 40 km ahead", iiSim::T_Planet, kPlanet, {0, 0, kHeat + 40000}, true},
        {"a planet whose heat begins 60 km ahead", iiSim::T_Planet, kPlanet, {0, 0, kHeat + 60000}, false},
        {"a sun far off the nose", iiSim::T_Star, kPlanet, {0, 2 * kHeat, kHeat}, false},
        {"a ship, which moves out of the way", iiSim::T_Fighter, 20, {0, 0, 3000}, false},
    };
    for (const sCase& test : cases) {
        iiSim& body = Place(test.type, test.radius, test.where);
        const uint32_t since = log.HistoryCount();
        Press(P::B_ToggleLDS);
        Tick();
        EXPECT_EQ(own.IsLDSWarmingUp(), !test.refused) << test.what;
        EXPECT_EQ(pilot->LDSEngaged(), !test.refused) << test.what;
        EXPECT_EQ(Logged(icLog::E_LDSInhibited, since), test.refused) << test.what;

        // Each case has to start from rest at the origin, where the table's distances are measured
        // from. The drive is stopped, with a tick to take effect, then the pilot is reset, the
        // ship moved back and the body removed before it is deleted.
        pilot->ClearLDSFlag();
        Tick();
        pilot->Reset(true);
        own.SetPosition({});
        world->RemoveSim(&body);
        delete &body;
    }
}

TEST_F(PlayerLDSTest, ARunAtABodyGoesAtTopSpeedThenSlowsAndDropsOutShortOfIt) {
    constexpr double kStationAt = 3e8;
    constexpr float kStation = 150;
    const iiSim& station = Place(iiSim::T_Station, kStation, {0, 0, kStationAt});
    // Far beside the path, a planet changes nothing.
    Place(iiSim::T_Planet, 1e6f, {5e7, 0, 1e8});
    FullThrottle();
    Press(P::B_ToggleLDS);

    float fastest = 0;
    bool engaged = false;
    // The drive is not yet engaged in the first frames, so the loop ends only once it has engaged
    // and stopped again, or after 2000 frames.
    for (int frame = 0; frame < 2000 && (!engaged || own.IsLDSRunningOrWarmingUp()); ++frame) {
        Tick();
        engaged = engaged || own.IsLDSEngaged();
        fastest = std::max(fastest, ForwardSpeed(own));
        // Checked on every frame, because at this speed the ship could be carried past the station
        // between two frames.
        ASSERT_LT(own.Position().z, kStationAt) << frame;
    }
    ASSERT_TRUE(engaged);
    EXPECT_FALSE(own.IsLDSRunningOrWarmingUp());
    EXPECT_FLOAT_EQ(fastest, kTopSpeed);
    EXPECT_TRUE(Logged(icLog::E_LDSDisengaged));
    EXPECT_NEAR(ForwardSpeed(own), icLDSDrive::kBaseSpeed, 1);

    // Out where the autopilot's run would end short of its target, less the last frames' share.
    const double short_of_hull =
        kStationAt - own.Position().z - icLDSClearance::KeepOutRadius(station) - own.BoundsRadius();
    // A frame under LDS covers more ground than a plain one, by the time step multiplier. The run
    // may therefore end up to one such frame, at base speed, farther out than the stand-off, but
    // no more than one plain frame nearer.
    const double last_frames = icLDSDrive::kBaseSpeed * kFrameSeconds * icAITarget::LDSTimeStepMultiplier();
    EXPECT_GT(short_of_hull, icAITarget::LDSStandOff() - icLDSDrive::kBaseSpeed * kFrameSeconds);
    EXPECT_LT(short_of_hull, icAITarget::LDSStandOff() + last_frames);
}

TEST_F(PlayerLDSTest, TurningTowardsABodyUnderLDSSlowsTheRunAtOnce) {
    constexpr double kAbeam = 5e6;
    // Abeam of the run, where a quarter turn points the nose.
    own.SetOrientation(QuarterTurn());
    // The ship is turned, asked where its nose points and turned back, so the station is sure to
    // lie ahead after the real turn below.
    const FcVector side = own.DirectionToWorld({0, 0, 1});
    own.SetOrientation({});
    Place(iiSim::T_Station, 150, FcDoubleVector(side) * kAbeam);
    FullThrottle();
    Press(P::B_ToggleLDS);
    for (int frame = 0; frame < 200 && ForwardSpeed(own) < kTopSpeed; ++frame)
        Tick();
    ASSERT_FLOAT_EQ(ForwardSpeed(own), kTopSpeed);

    // The run has carried the ship along z; back at the origin, the station is again exactly
    // kAbeam away.
    own.SetPosition({0, 0, 0});
    own.SetOrientation(QuarterTurn());
    Tick();
    ASSERT_TRUE(own.IsLDSEngaged());
    // The room is what remains of the 5,000 km after the station's radius, the ship's own and the
    // stand-off. After a single tick, the speed must already be low enough not to cover more than
    // that in one LDS frame; the factor 1.001 allows for rounding.
    const float room = float(kAbeam) - 150 - own.BoundsRadius() - icAITarget::LDSStandOff();
    EXPECT_LE(ForwardSpeed(own), room / (kFrameSeconds * icAITarget::LDSTimeStepMultiplier()) * 1.001f);
}

}  // namespace
