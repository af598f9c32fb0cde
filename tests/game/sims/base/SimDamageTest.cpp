/*
 * Exercises how sims take damage, die and leave the world, and how pilots answer an attack. Sims
 * are created from ini templates and placed in the fixture's world, which then owns them. Hits go
 * through ApplyWeaponDamage or ApplyDamage, while Tick moves the world on in 100 ms frames so that
 * explosions run and dead sims are removed. A reference is good only until its sim is removed, so
 * tests that outlive a sim keep its ID and look it up with FFind.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/scene/SceneNode.h"
#include "game/career/Log.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/sims/systems/Reactor.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/effects/CapsuleEffectNode.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/TraceCapture.h"

namespace {

class SimDamageTest : public ShipFixture {
protected:
    // The two templates differ only in radius: at 10 a killed sim goes at once, at 60 it spends
    // time exploding.
    SimDamageTest() {
        WriteFile("sims/rock.ini", "[Class]\nname = iiSim\n[Properties]\nhit_points = 100\nmass = 10\nradius = 10\n");
        WriteFile("sims/hulk.ini", "[Class]\nname = iiSim\n[Properties]\nhit_points = 100\nmass = 10\nradius = 60\n");
    }

    // The world takes over the released pointer, and the reference returned owns nothing. It must
    // not be used after a tick has removed the sim.
    iiSim& SpawnSim(const char* request, const FcDoubleVector& position = {}) {
        std::unique_ptr<FiSim> sim = FiSim::Create(request);
        auto* game_sim = FCast<iiSim>(sim.get());
        EXPECT_NE(game_sim, nullptr);
        world->PlaceSim(sim.release(), position);
        return *game_sim;
    }

    /// A hit from nowhere in particular.
    float Hit(iiSim& sim, float damage, float penetration, uint32_t aggressor = 0) {
        // The hit lands at the sim's own position. The result is the damage left after armour,
        // which is also what the hit points lose.
        return sim.ApplyWeaponDamage(damage, penetration, sim.Position(), {0, 0, 1}, sim, aggressor,
                                     iiSim::DS_WeaponHit);
    }
};

TEST_F(SimDamageTest, ArmourHalvesWhatGetsThroughForEachPenetrationItOutdoes) {
    struct Case {
        float armour, penetration, expected;
    };
    // The damage is halved armour / penetration - 1 times: 40 against 10 gives three halvings, 80
    // to 10, and 20 against 10 gives one, 80 to 40. Armour equal to the penetration or below it
    // takes nothing off.
    for (const Case& c : {Case{40, 10, 10}, Case{10, 10, 80}, Case{0, 10, 80}, Case{20, 10, 40}}) {
        iiSim& rock = SpawnSim("ini:/sims/rock");
        rock.SetArmour(c.armour);
        EXPECT_FLOAT_EQ(Hit(rock, 80, c.penetration), c.expected) << c.armour;
        EXPECT_FLOAT_EQ(rock.HitPoints(), 100 - c.expected);
    }
}

TEST_F(SimDamageTest, AnIndestructibleSimKeepsAFloorOfHitPoints) {
    iiSim& small = SpawnSim("ini:/sims/rock");
    small.SetIndestructible(true);
    small.SetMaxHitPoints(3);
    small.ApplyDamage(1, iiSim::DS_Blast, 0);
    // A maximum of 3 lies below the smallest floor, so the damage call raises both the maximum and
    // the hit points to 5.
    EXPECT_FLOAT_EQ(small.HitPoints(), 5);
    EXPECT_FLOAT_EQ(small.MaxHitPoints(), 5);

    iiSim& large = SpawnSim("ini:/sims/rock");
    large.SetIndestructible(true);
    large.ApplyDamage(1000, iiSim::DS_Blast, 0);
    // With a maximum of 100 the floor is 20, however large the damage.
    EXPECT_FLOAT_EQ(large.HitPoints(), 20);
    EXPECT_FALSE(large.IsKilled());
}

TEST_F(SimDamageTest, AMissionCriticalSimWarnsAtTheFirstThresholdItCrosses) {
    // The sim is never handed the log, so the log has to exist before the damage is done.
    icLog log;
    iiSim& rock = SpawnSim("ini:/sims/rock");
    rock.SetMissionCritical(true);
    rock.SetHitPoints(80);
    // One blow takes the sim from 80 to 40 of its 100 hit points, far below the 75 mark, and still
    // writes a single entry.
    rock.ApplyDamage(40, iiSim::DS_Weapon, 0);
    ASSERT_EQ(log.HistoryCount(), 1u);
    EXPECT_EQ(log.HistoryEntry(0).event, icLog::E_CriticalVessel75);
}

TEST_F(SimDamageTest, KillingASimWithoutHitPointsDoesNothing) {
    iiSim& rock = SpawnSim("ini:/sims/rock");
    // A maximum of zero marks a sim that cannot be killed, so Kill leaves its state alone.
    rock.SetMaxHitPoints(0);
    rock.Kill();
    EXPECT_FALSE(rock.IsKilled());
}

TEST_F(SimDamageTest, EachShipLostWritesOneLineOfTheTraceAndOtherSimsNone) {
    TraceCapture trace(kTraceWarning);
    icShip& ship = SpawnShip();
    ship.SetName("Raider");
    const uint32_t id = ship.ID();
    // The rock is the control: its death must add no line.
    SpawnSim("ini:/sims/rock").Kill();
    ship.Kill();
    // Killing a ship that is already dead must not write a second line.
    ship.Kill();
    const std::string line = "\"Raider\" " + std::to_string(id) + " destroyed\n";
    EXPECT_NE(trace.Text().find(line), std::string::npos) << trace.Text();
    // The first and last finds agree only if the word occurs once; the check above has ruled out
    // its being absent.
    EXPECT_EQ(trace.Text().find("destroyed"), trace.Text().rfind("destroyed")) << trace.Text();
}

TEST_F(SimDamageTest, ASmallSimGoesAtOnceAndALargeOneExplodesForItsRadiusOverThirty) {
    iiSim& rock = SpawnSim("ini:/sims/rock");
    const uint32_t rock_id = rock.ID();
    rock.Kill();
    EXPECT_TRUE(rock.IsKilled());
    // Kill only marks the sim, and the next tick removes it, so the reference is still good in
    // between.
    Tick();
    EXPECT_EQ(FFind<iiSim>(rock_id), nullptr);

    iiSim& hulk = SpawnSim("ini:/sims/hulk");
    const uint32_t hulk_id = hulk.ID();
    hulk.Kill();
    // Sixty metres: two seconds of explosions, in 100 ms frames.
    Tick(19);
    ASSERT_NE(FFind<iiSim>(hulk_id), nullptr);
    EXPECT_FALSE(hulk.IsSimFlagSet(FiSim::kDestroyed));
    // 19 ticks are 1.9 seconds, just short of 60 / 30 = 2. Three more reach 2.2, which leaves room
    // for the removal.
    Tick(3);
    EXPECT_EQ(FFind<iiSim>(hulk_id), nullptr);
}

TEST_F(SimDamageTest, ADyingSimLeavesExplosionsAndALargeOneItsReactorsShockwave) {
    WriteFile("sims/explosions/reactor_explosion.ini",
              "[Class]\nname = icShockwave\n[Properties]\ninitial_damage_rate = 100\nlifetime = 3\n");
    // Explosions that are over may still be listed by the world, so those flagged as destroyed are
    // left out.
    const auto blasts = [&] {
        std::vector<const icExplosion*> found;
        for (FiSim* sim : world->Sims())
            if (const auto* explosion = FCast<icExplosion>(sim);
                explosion && !explosion->IsSimFlagSet(FiSim::kDestroyed))
                found.push_back(explosion);
        return found;
    };
    const auto waves = [&] {
        std::vector<const icShockwave*> found;
        for (FiSim* sim : world->Sims())
            if (const auto* wave = FCast<icShockwave>(sim))
                found.push_back(wave);
        return found;
    };

    iiSim& rock = SpawnSim("ini:/sims/rock", {0, 0, 500});
    rock.SetVelocity({0, 0, 30});
    rock.Kill();
    // No tick has run yet: a small sim's explosion is placed within Kill itself, with the sim's
    // radius, position and velocity.
    ASSERT_EQ(blasts().size(), 1u);
    EXPECT_EQ(blasts()[0]->BoundsRadius(), rock.BoundsRadius());
    EXPECT_EQ(blasts()[0]->Position(), FcDoubleVector(0, 0, 500));
    EXPECT_EQ(blasts()[0]->Velocity(), FcVector(0, 0, 30));
    EXPECT_TRUE(waves().empty()) << "a small sim has no reactor blast";

    iiSim& hulk = SpawnSim("ini:/sims/hulk", {0, 0, -5000});
    hulk.Kill();
    Tick(22);
    EXPECT_EQ(blasts().size(), 1u + 4u) << "with no model to burst from, only the final four";
    ASSERT_EQ(waves().size(), 1u);
    const icShockwave& wave = *waves()[0];
    // The wave's size comes from the hulk, four times its radius of 60, and its damage rate is the
    // template's 100 scaled by 0.3.
    EXPECT_FLOAT_EQ(wave.FinalRadius(), 4 * 60);
    EXPECT_FLOAT_EQ(wave.InitialDamageRate(), 100 * 0.3f);
    for (const icExplosion* blast : blasts()) {
        // The rock's explosion is still in the list, 5500 metres away, so distance picks out the
        // hulk's four. Their radii lie between 18 and 36, 0.3 to 0.6 of the hulk's.
        if ((blast->Position() - FcDoubleVector(0, 0, -5000)).Length() < 100) {
            EXPECT_GE(blast->BoundsRadius(), 0.3f * 60 - 1e-3f);
            EXPECT_LE(blast->BoundsRadius(), 0.6f * 60 + 1e-3f);
        }
    }

    WriteFile("sims/quiet_hulk.ini",
              "[Class]\nname = iiSim\n[Properties]\nhit_points = 100\nmass = 10\n"
              "radius = 60\nno_shockwave = 1\n");
    SpawnSim("ini:/sims/quiet_hulk", {0, 5000, 0}).Kill();
    // The first wave began as the hulk finished exploding, at about 2 seconds, and the test ends
    // at 4.4. Its lifetime of 3 keeps it in the count, so exactly one wave means the quiet hulk
    // added none.
    Tick(22);
    EXPECT_EQ(waves().size(), 1u) << "no second wave";
}

TEST_F(SimDamageTest, APartThatLeavesAJumpingSimTakesBackItsOwnAvatar) {
    icCapsuleSpace space;
    iiSim& destination = SpawnSim("ini:/sims/rock", {0, 0, 90000});
    iiSim& jumper = SpawnSim("ini:/sims/rock");
    space.RegisterJump(jumper, destination);
    // A part hangs from the jumper, its model inside the capsule effect as the jump wraps it.
    const auto hang_part = [&] {
        iiSim& part = SpawnSim("ini:/sims/rock", {0, 0, 20});
        jumper.AttachChild(&part, {0, 0, 20}, {});
        auto own = std::make_unique<FcSceneNode>();
        // The raw pointer is taken before the node is moved into the wrapper, as own is empty
        // afterwards. It lets the test recognise the model when it comes back.
        FiSceneNode* model = own.get();
        part.AttachAvatar(icCapsuleEffectNode::Wrap(&part, std::move(own), nullptr));
        return std::pair<iiSim*, FiSceneNode*>{&part, model};
    };
    ASSERT_TRUE(jumper.IsCapsuleJumping());

    auto [detached, detached_model] = hang_part();
    EXPECT_TRUE(detached->IsCapsuleJumping()) << "a part jumps with its root";
    // Detaching ends the part's share in the jump and replaces the capsule wrapper with the model
    // inside it.
    jumper.DetachChild(detached);
    EXPECT_FALSE(detached->IsCapsuleJumping());
    EXPECT_EQ(detached->Avatar(), detached_model);

    // One flung off as the jumper dies comes back to its own model as well.
    auto [flung, flung_model] = hang_part();
    const uint32_t flung_id = flung->ID();
    // The jumper has the small radius, so a single tick takes it away and sets its part free.
    jumper.Kill();
    Tick();
    // The lookup by ID proves that the part outlived its parent before the pointer is used again.
    ASSERT_EQ(FFind<iiSim>(flung_id), flung);
    EXPECT_EQ(flung->Parent(), nullptr);
    EXPECT_EQ(flung->Avatar(), flung_model);

    // An avatar that is no wrapper is the sim's own, and stays.
    iiSim& other = SpawnSim("ini:/sims/rock", {0, 500, 0});
    space.RegisterJump(other, destination);
    iiSim& plain = SpawnSim("ini:/sims/rock", {0, 500, 20});
    other.AttachChild(&plain, {0, 0, 20}, {});
    auto own = std::make_unique<FcSceneNode>();
    FiSceneNode* plain_model = own.get();
    plain.AttachAvatar(std::move(own));
    other.DetachChild(&plain);
    EXPECT_EQ(plain.Avatar(), plain_model);
}

TEST_F(SimDamageTest, ASimWithoutAShipTicksItsSystems) {
    // An inert sim's port, a missile's drive: systems with no ship to draw on.
    WriteFile("systems/lds.ini", System("icLDSDrive", ""));
    iiSim& rock = SpawnSim("ini:/sims/rock");
    // AddSubsim takes over the released subsim.
    rock.AddSubsim(FcSubsim::Create("ini:/systems/port").release());
    rock.AddSubsim(FcSubsim::Create("ini:/systems/lds").release());
    EXPECT_EQ(rock.DockPortCount(), 1u);
    // The check is mainly that these ticks run through on a sim that is no icShip; the systems
    // must not count on one.
    Tick(3);
    EXPECT_FALSE(rock.IsDocked());
}

TEST_F(SimDamageTest, AShipReactsToAnAttackerThatIsNoFriend) {
    icShip& target = SpawnShip();
    icShip& attacker = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    TestPilot& pilot = Fly(target);
    // Neither ship is given a faction here. The pilot flying the target records each attack it is
    // told of, along with the attacker.
    target.ApplyDamage(10, iiSim::DS_Weapon, attacker.ID());
    EXPECT_EQ(target.LastAggressor(false), attacker.ID());
    ASSERT_EQ(pilot.attacks.size(), 1u);
    EXPECT_EQ(pilot.attacks[0], &attacker);
    // Hurting itself is no attack.
    target.ApplyDamage(10, iiSim::DS_Heat, target.ID());
    EXPECT_EQ(pilot.attacks.size(), 1u);
}

TEST_F(SimDamageTest, AFriendForgivesThePlayerUpToItsCount) {
    // The faction registry must exist before a faction is made, and it goes last, after everything
    // that uses its members.
    icFactions::Create();
    icShip& player_ship = SpawnShip();
    icShip& friendly = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    TestPilot& player = Fly(player_ship);
    iiSim::SetPlayerPilot(&player);
    TestPilot& pilot = Fly(friendly);
    // A faction loves itself.
    // The factions own their members.
    auto* faction = new icFaction("Allies", 0);
    player_ship.SetFaction(faction);
    friendly.SetFaction(faction);
    // Four hits from the player are forgiven. The fifth turns the friend against the player, and
    // only then does its pilot hear of an attack.
    for (int shot = 0; shot < 4; ++shot)
        friendly.ApplyDamage(1, iiSim::DS_Weapon, player_ship.ID());
    EXPECT_TRUE(pilot.attacks.empty());
    EXPECT_FALSE(friendly.IsPissedWithPlayer());
    friendly.ApplyDamage(1, iiSim::DS_Weapon, player_ship.ID());
    EXPECT_TRUE(friendly.IsPissedWithPlayer());
    EXPECT_EQ(pilot.attacks.size(), 1u);
    // The player pilot is a static pointer that would outlast the test. The ship and that pointer
    // both let go of the pilot before it is deleted.
    player_ship.DetachPilot();
    iiSim::SetPlayerPilot(nullptr);
    delete &player;
    icFactions::Destroy();
}

TEST_F(SimDamageTest, TheFirstCriticalLandsOnTheNearestSystem) {
    icShip& ship = SpawnShip();
    // The reactor is moved to the very point the shot will strike, which makes it the nearest
    // system.
    ship.Reactor()->SetPosition({0, 0, 9});
    const float before = ship.Reactor()->HitPoints();
    const float done =
        ship.ApplyWeaponDamage(50, 100, ship.PointToWorld({0, 0, 9}), {0, 0, -1}, ship, 0, iiSim::DS_WeaponHit);
    EXPECT_FLOAT_EQ(done, 50);
    // This is a bound and not an exact figure, since the reactor may lose more than the one
    // critical.
    EXPECT_LE(ship.Reactor()->HitPoints(), before - icShip::m_critical_damage_scale * 50);

    icShip& tough = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    tough.SetIndestructible(true);
    tough.Reactor()->SetPosition({0, 0, 9});
    tough.ApplyWeaponDamage(50, 100, tough.PointToWorld({0, 0, 9}), {0, 0, -1}, tough, 0, iiSim::DS_WeaponHit);
    // An indestructible ship's systems are spared too. The value compared with is the first
    // ship's, so both reactors must start out with equal hit points.
    EXPECT_FLOAT_EQ(tough.Reactor()->HitPoints(), before);
}

TEST_F(SimDamageTest, ClosingShipsHurtEachOtherAlike) {
    icShip& a = SpawnShip("ini:/ships/bare", {0, 0, 0});
    icShip& b = SpawnShip("ini:/ships/bare", {0, 0, 40});
    a.SetVelocity({0, 0, 100});
    b.SetVelocity({0, 0, -100});
    // The ships close at 200 metres a second, so half a second covers 100 metres, more than the 40
    // between them. The same template and equal speeds make the damage the same on both sides.
    Tick(5);
    EXPECT_LT(a.HitPoints(), 1000);
    EXPECT_FLOAT_EQ(a.HitPoints(), b.HitPoints());
}

}  // namespace
