/*
 * Launches missiles, mines, decoys and LDSI missiles in a small simulated world and checks how
 * they find, lose and fuse on targets, and what they leave behind. The fixture writes the
 * templates first, Launch turns one into a sim that the world owns, and the tests move time on
 * with Tick. A missile that goes off or outlives its lifetime is deleted while the world ticks, so
 * tests that run past that point keep its id and ask FFind instead of using the reference.
 */
#include "game/sims/objects/Waypoints.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/ordnance/CounterMeasure.h"
#include "game/sims/ordnance/LDSIMissile.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// Asks for LDS all the time.
class CruisingPilot : public TestPilot {
public:
    bool LDSEngaged() const override { return true; }
};

// Supplies the ordnance templates, the ship that launches, and a second faction that the
// launcher's own faction hates, which gives the mine something to hunt.
class MissileTest : public WeaponFixture {
protected:
    MissileTest() {
        // The text opens with the [Properties] header, so it must follow the class name directly,
        // and keys appended to it land in that same section.
        const std::string body =
            "[Properties]\nhit_points = 10\nwidth = 1\nheight = 1\nlength = 3\nacceleration = (50, 50, 200)\n"
            "speed = (100, 100, 400)\nyaw_rate = 180\npitch_rate = 180\nroll_rate = 180\nyaw_accel = 360\n"
            "pitch_accel = 360\nroll_accel = 360\n";
        // Without an explode_radius this one is a contact missile, which needs the hit itself to
        // go off.
        WriteFile("ordnance/missile.ini", "[Class]\nname = icMissile\n" + body +
                                              "arm_time = 0.2\nlifetime = 10\ndamage = 100\npenetration = 10\n");
        // The lifetime of 1 second lets a test see the missile expire within a dozen ticks.
        WriteFile("ordnance/proximity.ini", "[Class]\nname = icMissile\n" + body +
                                                "arm_time = 0.2\nlifetime = 1\ndamage = 100\nexplode_radius = 10\n"
                                                "blast_radius = 100\n");
        WriteFile("ordnance/tracker.ini",
                  "[Class]\nname = icSimTrackingMissile\n" + body + "lifetime = 30\nexplode_radius = 5\nlevel = 0\n");
        WriteFile("ordnance/flare.ini",
                  "[Class]\nname = icCounterMeasure\n[Properties]\nengage_time = 0.25\nlifetime = 1\n");
        WriteFile("ordnance/mine.ini",
                  "[Class]\nname = icMine\n" + body + "lifetime = -1\nsensor_radius = 500\nexplode_radius = 5\n");
        // Used twice: fitted to the prey by hand, and named in the [Subsims] section of the LDSI
        // missile below.
        WriteFile("systems/lds.ini",
                  System("icLDSDrive", "max_speed = 20000\nacceleration = 0.5\nramp_up_time = 0.5\n"));
        WriteFile("ordnance/ldsi.ini", "[Class]\nname = icLDSIMissile\n" + body +
                                           "arm_time = 0.2\nlifetime = 30\nfield_radius = 3000\n"
                                           "field_life_time = 20\n[Subsims]\ntemplate[0] = ini:/systems/lds\n");
        WriteFile("sims/explosions/ldsi_missile_explosion.ini",
                  "[Class]\nname = icShockwave\n[Properties]\nldsi = 1\nlifetime = 2\n");
        icFaction* ours = factions->CreateFaction("ours", 1);
        icFaction* theirs = factions->CreateFaction("theirs", 2);
        // The feeling is set in one direction, ours towards theirs. The launcher then joins ours
        // before any Launch, which passes that faction on to the missile or mine.
        ours->SetFeeling(theirs->FactionID(), icFactions::FeelingLevel(icFactions::Hate));
        hostiles = theirs;
        own.SetFaction(ours);
    }

    // The aggressor, faction and target are set before PlaceSim, so the world takes in a finished
    // missile. Ownership goes to the world with release(), and the returned reference lasts only
    // as long as the sim does. A target of 0 means none.
    icMissile& Launch(const char* request, const FcDoubleVector& position, uint32_t target = 0) {
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString(request));
        auto* missile = FCast<icMissile>(sim.get());
        EXPECT_NE(missile, nullptr) << request;
        missile->SetAggressor(own.ID());
        missile->SetFaction(own.Faction());
        missile->SetTarget(target);
        world->PlaceSim(sim.release(), position);
        return *missile;
    }

    // These initialisers run before the constructor body, so the factions object is there for
    // CreateFaction, while the launcher has to come from a template the base fixture provides, not
    // from one written above.
    std::unique_ptr<icFactions> factions = std::make_unique<icFactions>();
    icFaction* hostiles = nullptr;
    icShip& own = SpawnShip("ini:/ships/bare");
};

TEST_F(MissileTest, AMissileSalvoKillsALargeShipAndEachHitIsCounted) {
    // As in a star system, where sims hear of each other from kilometres off: neither the hulk nor the missiles
    // steer round anything, and they still meet.
    world->SetPotentialCollisionRange(8000);
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 800});
    WriteFile("launcher.ini",
              "[Class]\nname = icMissileMagazine\n[Properties]\nhit_points = 100\n"
              "projectile_template = ini:/ordnance/missile\nmax_ammo_count = 4\nammo_count = 4\n"
              "launch_speed = 100\n");
    std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString("ini:/launcher"));
    auto* magazine = FCast<icMissileMagazine>(subsim.get());
    ASSERT_NE(magazine, nullptr);
    own.AddSubsim(subsim.release());
    // All four shots leave without a tick between them, so the magazine must go from 4 to 0 with
    // no time to reload.
    for (int i = 0; i < 4; ++i)
        magazine->Fire({0, 0, 1}, hulk.ID());
    EXPECT_EQ(magazine->AmmoCount(), 0u);
    // The loop stops at the tick that kills the hulk, so all four hits must have been counted by
    // then; the cap of 100 ticks turns a miss into a failure instead of a hang.
    for (int tick = 0; tick < 100 && !hulk.IsKilled(); ++tick)
        Tick();
    EXPECT_TRUE(hulk.IsKilled()) << hulk.HitPoints();
    EXPECT_EQ(scores->OwnStatistics().missiles_hit, 4u);
    EXPECT_EQ(scores->OwnStatistics().kills, 1u);
}

TEST_F(MissileTest, AGuidedMissileWithoutATargetIsLostAndCoastsUntilItsLifetimeEnds) {
    icMissile& missile = Launch("ini:/ordnance/proximity", {0, 0, 100});
    missile.SetVelocity({0, 0, 50});
    const uint32_t id = missile.ID();
    Tick();
    EXPECT_EQ(missile.State(), icMissile::S_Lost);
    // Six ticks have passed by now and the speed is still the 50 it was given, so a lost missile
    // neither thrusts nor brakes.
    Tick(5);
    EXPECT_NEAR(missile.Velocity().z, 50, 1e-3);
    Tick(6);
    EXPECT_EQ(FFind<icMissile>(id), nullptr);
}

TEST_F(MissileTest, AContactMissileIsNeverFusedByNearnessOnlyByTheHit) {
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 1000});
    // The missile starts 40 m from the hulk's centre and no tick runs, so the answers come from
    // the fuse logic alone.
    icMissile& missile = Launch("ini:/ordnance/missile", {0, 0, 960}, hulk.ID());
    EXPECT_TRUE(missile.IsContactMissile());
    EXPECT_FALSE(missile.TargetInRange());
}

TEST_F(MissileTest, AMissileFusesOnlyOnATargetItCanMeasure) {
    // None of these captures anything, which is what lets them convert to the plain function
    // pointer in the table.
    const auto keep = [](iiSim&) {};
    const auto kill = [](iiSim& sim) { sim.SetKilled(true); };
    const auto hide = [](iiSim& sim) { sim.SetSimFlag(FiSim::kHidden); };
    // From 100 the target is 800 m off, so a burst there could only mean that a target without a
    // usable distance was taken as near. From 855 the centre is 45 m off, more than the 10 m
    // explode_radius, so a live hulk sets off the fuse though its centre starts outside that
    // radius.
    const struct {
        const char* what;
        const char* request;
        void (*make)(iiSim&);
        float from;  // where the missile starts, on the way to the target's centre at 900, clear of its hull
        bool bursts;
    } cases[] = {
        {"live, within its fuse", "ini:/ordnance/proximity", keep, 855, true},
        {"killed", "ini:/ordnance/proximity", kill, 100, false},
        {"killed, within its fuse", "ini:/ordnance/proximity", kill, 855, false},
        {"hidden", "ini:/ordnance/proximity", hide, 100, false},
        {"killed, LDSI", "ini:/ordnance/ldsi", kill, 100, false},
    };
    for (const auto& [what, request, make, from, bursts] : cases) {
        icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 900});
        make(hulk);
        icMissile& launched = Launch(request, {0, 0, from}, hulk.ID());
        const uint32_t id = launched.ID();
        // The world may push a sim it first takes in away from a hull nearby; the missile goes back while arming.
        Tick();
        launched.SetPosition({0, 0, from});
        Tick(4);  // armed, and past the first look at the target, well within the proximity fuse's lifetime
        icMissile* missile = FFind<icMissile>(id);
        EXPECT_EQ(missile == nullptr, bursts) << what;
        if (missile)
            missile->Destroy();
        // Both sims go before the next case, whose hulk is placed at the same 900; the tick lets
        // the world clear them out.
        hulk.Destroy();
        Tick();
    }
}

TEST_F(MissileTest, TheBlastFadesToItsEdgeAndSparesAliens) {
    icMissile& missile = Launch("ini:/ordnance/proximity", {0, 0, 5000});
    struct sCase {
        float distance;
        bool alien;
        bool hurt;
    };
    std::vector<std::pair<icShip*, sCase>> victims;
    // The alien stands at the same 40 m as the ship that is hurt, so only its type can spare it,
    // while 500 m is well outside the 100 m blast_radius. The two at 40 m overlap, but no tick
    // runs before the explosion to push them apart.
    for (const sCase c : {sCase{40, false, true}, sCase{40, true, false}, sCase{500, false, false}}) {
        icShip& ship = SpawnShip("ini:/ships/hulk", {c.distance, 0, 5000});
        if (c.alien)
            ship.SetType(iiSim::T_Alien);
        victims.emplace_back(&ship, c);
    }
    EXPECT_TRUE(missile.OnExplode());
    for (const auto& [ship, c] : victims)
        EXPECT_EQ(ship->HitPoints() < 300, c.hurt) << c.distance << c.alien;
    EXPECT_EQ(missile.State(), icMissile::S_Exploded);
    EXPECT_FALSE(missile.OnExplode());  // never twice
}

TEST_F(MissileTest, AMineTakesASecondTargetAfterLosingTheFirst) {
    icMine& mine = static_cast<icMine&>(Launch("ini:/ordnance/mine", {0, 0, 0}));
    // At 300 m the ship is inside the mine's sensor_radius of 500, as is the second one later on.
    icShip& first = SpawnShip("ini:/ships/bare", {0, 0, 300});
    first.SetFaction(hostiles);
    Tick(3);
    ASSERT_EQ(mine.Target(), first.ID());
    first.SetPosition({0, 0, 20000});  // beyond any leash
    Tick(2);
    // The mine must drop to no target before the second ship appears, or the later check could not
    // tell a fresh search from a simple switch.
    EXPECT_EQ(mine.Target(), 0u);
    icShip& second = SpawnShip("ini:/ships/bare", {0, 300, 0});
    second.SetFaction(hostiles);
    Tick(12);  // it looks again once a second
    EXPECT_EQ(mine.Target(), second.ID());
    Tick(3);
    EXPECT_EQ(mine.Target(), second.ID());  // and keeps it while it stays near
}

TEST_F(MissileTest, ACounterMeasureDrawsTheMissilesAimedAtItsShipAndReleasesThemWhenItGoes) {
    icShip& prey = SpawnShip("ini:/ships/hulk", {0, 0, 3000});
    auto& missile = static_cast<icSimTrackingMissile&>(Launch("ini:/ordnance/tracker", {0, 0, 0}, prey.ID()));
    auto& later = static_cast<icSimTrackingMissile&>(Launch("ini:/ordnance/tracker", {0, 1000, 0}));
    std::unique_ptr<FiSim> sim = FiSim::Create(FcString("ini:/ordnance/flare"));
    auto* flare = FCast<icCounterMeasure>(sim.get());
    ASSERT_NE(flare, nullptr);
    // The aggressor names the ship the decoy protects: missiles aimed at that ship are the ones it
    // draws.
    flare->SetAggressor(prey.ID());
    world->PlaceSim(sim.release(), {0, 0, 3200});
    // No magazine fired the flare, so its launch has to be announced by hand.
    flare->OnLaunch();
    const uint32_t flare_id = flare->ID();

    Tick(2);
    later.SetTarget(prey.ID());  // aimed at the ship while the decoy is still arming, so still in time
    Tick(2);
    EXPECT_EQ(missile.Target(), flare_id);
    EXPECT_TRUE(missile.IsDecoyed());
    EXPECT_EQ(later.Target(), flare_id);
    Tick(8);  // the flare burns out; a level-0 missile so far from its old target gives up
    EXPECT_EQ(FFind<FiSim>(flare_id), nullptr);
    EXPECT_FALSE(missile.IsDecoyed());
    // The target is checked as well as the flag, because a missile that went back to the prey
    // would also no longer be decoyed.
    EXPECT_EQ(missile.Target(), 0u);
}

TEST_F(MissileTest, AnLDSIMissileDropsAShipOutOfLDSAndMarksTheSpot) {
    icShip& prey = SpawnShip("ini:/ships/fighter", {0, 0, 5000});
    std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString("ini:/systems/lds"));
    auto* drive = FCast<icLDSDrive>(subsim.get());
    ASSERT_NE(drive, nullptr);
    prey.AddSubsim(subsim.release());
    prey.AttachPilot(new CruisingPilot);
    Tick(10);
    // The prey has to be in LDS before the missile is launched, otherwise there would be nothing
    // to drop it out of.
    ASSERT_TRUE(drive->IsEngaged());

    auto& missile = Launch("ini:/ordnance/ldsi", {0, 0, 0}, prey.ID());
    ASSERT_NE(FCast<icLDSIMissile>(&missile), nullptr);
    ASSERT_NE(missile.LDSDrive(), nullptr);
    const uint32_t id = missile.ID();
    // Ticks one at a time until the missile is gone; the assertion after the loop tells a burst
    // from running out of the 600 ticks.
    for (int tick = 0; tick < 600 && FFind<FiSim>(id); ++tick)
        Tick(1);
    ASSERT_EQ(FFind<FiSim>(id), nullptr);
    EXPECT_TRUE(drive->IsScrambled());
    EXPECT_FALSE(prey.IsLDSEngaged());

    int waypoints = 0;
    int shockwaves = 0;
    for (FiSim* sim : world->Sims()) {
        if (const auto* waypoint = FCast<icTimedWaypoint>(sim)) {
            ++waypoints;
            // The 20 is the field_life_time of the missile's template, so the marker lasts as long
            // as the field.
            EXPECT_FLOAT_EQ(waypoint->Lifetime(), 20);
            EXPECT_FALSE(waypoint->VisibleToSensor());  // nobody is the player here
        }
        shockwaves += FCast<icShockwave>(sim) ? 1 : 0;
    }
    EXPECT_EQ(waypoints, 1);
    EXPECT_EQ(shockwaves, 1);
}

}  // namespace
