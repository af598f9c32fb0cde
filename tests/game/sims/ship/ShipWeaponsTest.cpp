/*
 * Arms a bare ship with guns, decoy launchers and missile magazines, and checks what the ship does
 * across them: linking guns of the same name, handing an incoming missile to a launcher, warning
 * the player and counting what is left. Weapons are built from templates written on the spot and
 * handed to the ship, while the tests keep plain references for looking at them. The order of
 * mounting matters, because links and launchers are found in the order of the ship's systems. Some
 * tests let the world tick so that missiles act by themselves; others call the ship or the missile
 * directly.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ordnance/CounterMeasure.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "game/sims/weapons/WeaponLink.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// Opens up the weapon's target to the tests.
struct TargetOf : iiWeapon {
    // Naming the member through the derived struct gives access to it, yet the pointer's type
    // belongs to iiWeapon, so it works on a weapon of whatever kind.
    static uint32_t Of(const iiWeapon& weapon) { return (weapon.*(&TargetOf::Target))(); }
};

class ShipWeaponsTest : public WeaponFixture {
protected:
    ~ShipWeaponsTest() override {
        // Tests that never made a pilot have nothing to undo. Otherwise the ship lets go before
        // the pilot is destroyed, and the player pilot and input mapper, which are shared
        // globally, are cleared for the next test. The ship is still there, as the base fixture is
        // torn down after this.
        if (pilot) {
            own.DetachPilot();
            pilot.reset();
            iiSim::SetPlayerPilot(nullptr);
            FcInputMapper::Destroy();
        }
    }

    /// The player takes the ship over.
    void Board() {
        pilot = std::make_unique<icPlayerPilot>();
        // The ship gets a plain pointer; the test keeps ownership and has to detach the pilot
        // before destroying it.
        own.AttachPilot(pilot.get());
    }

    /// A launcher of flares, loaded and ready.
    icCounterMeasureMagazine& MountDecoys(unsigned int ammo) {
        WriteFile("ordnance/flare.ini",
                  "[Class]\nname = icCounterMeasure\n[Properties]\nengage_time = 0.25\nlifetime = 1\n");
        WriteFile("decoys.ini",
                  "[Class]\nname = icCounterMeasureMagazine\n[Properties]\nhit_points = 100\n"
                  "projectile_template = ini:/ordnance/flare\nmax_ammo_count = 4\n");
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString("ini:/decoys"));
        auto* magazine = FCast<icCounterMeasureMagazine>(subsim.get());
        EXPECT_NE(magazine, nullptr);
        // 0 gives a launcher that is mounted but has nothing to fire.
        magazine->SetAmmoCount(ammo);
        // Ownership passes to the ship here; the reference returned stays good for as long as the
        // ship keeps the magazine.
        own.AddSubsim(subsim.release());
        return *magazine;
    }

    /// A missile homing on the ship from 500 m ahead.
    icMissile& LaunchAtShip() {
        WriteFile("ordnance/missile.ini",
                  "[Class]\nname = icMissile\n[Properties]\nhit_points = 10\nwidth = 1\nheight = 1\nlength = 3\n"
                  "acceleration = (50, 50, 200)\nspeed = (100, 100, 400)\nyaw_rate = 180\npitch_rate = 180\n"
                  "roll_rate = 180\nyaw_accel = 360\npitch_accel = 360\nroll_accel = 360\narm_time = 0.2\n"
                  "lifetime = 10\ndamage = 100\n");
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString("ini:/ordnance/missile"));
        auto* missile = FCast<icMissile>(sim.get());
        EXPECT_NE(missile, nullptr);
        // The target is set before the missile enters the world, so it is already homing in its
        // first tick.
        missile->SetTarget(own.ID());
        world->PlaceSim(sim.release(), {0, 0, 500});
        return *missile;
    }

    std::vector<icWeaponLink*> Links() const {
        std::vector<icWeaponLink*> links;
        // Keeps the order of the ship's systems, which the tests rely on when they index the
        // result.
        for (FcSubsim* subsim : own.Subsims())
            if (auto* link = FCast<icWeaponLink>(subsim))
                links.push_back(link);
        return links;
    }

    // Spawned as the member is initialised, which works because the base fixture is complete by
    // then.
    icShip& own = SpawnShip("ini:/ships/bare");
    std::unique_ptr<icPlayerPilot> pilot;
};

TEST_F(ShipWeaponsTest, LikeNamedGunsAreLinkedTogetherAndUnlinkingFreesThemAll) {
    std::vector<iiWeapon*> cannons;
    // The three keep the name they are mounted with, so they form one group.
    for (int i = 0; i < 3; ++i)
        cannons.push_back(&MountGun<icCannon>(own));
    auto& lone = MountGun<icCannon>(own);
    // The only gun of this name: with no partner it must stay unlinked.
    lone.SetName(FcString("nose"));
    auto& slug = MountGun<icSlugThrower>(own);
    slug.SetName(FcString("tail"));
    auto& other_slug = MountGun<icSlugThrower>(own);
    other_slug.SetName(FcString("tail"));
    own.LinkWeapons();

    std::vector<icWeaponLink*> links = Links();
    // Six guns under three names: three cannons make one link, the two tail guns another, and the
    // nose gun none.
    ASSERT_EQ(links.size(), 2u);
    ASSERT_EQ(links[0]->WeaponCount(), 3u);
    EXPECT_EQ(links[0]->Name(), FcString("cannon"));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(links[0]->Weapon(i), cannons[i]);
        EXPECT_EQ(cannons[i]->Link(), links[0]);
    }
    EXPECT_FALSE(lone.IsLinked());
    EXPECT_EQ(slug.Link(), links[1]);
    EXPECT_EQ(other_slug.Link(), links[1]);
    // Linking again adds no second link for weapons already in one.
    own.LinkWeapons();
    EXPECT_EQ(Links().size(), 2u);

    // The links are gone after this, so the pointers gathered in the vector are not used again.
    own.UnlinkWeapons();
    EXPECT_TRUE(Links().empty());
    cannons.insert(cannons.end(), {&lone, &slug, &other_slug});
    for (const iiWeapon* weapon : cannons)
        EXPECT_FALSE(weapon->IsLinked());
}

TEST_F(ShipWeaponsTest, AMissileLockingOnThePlayersShipWarnsThePlayer) {
    Board();
    LaunchAtShip();
    // Ten ticks let the missile lock and report itself. The count must still be 1, so locking on
    // over several ticks does not count it again.
    Tick(10);
    EXPECT_EQ(pilot->IncomingMissileCount(), 1u);
}

TEST_F(ShipWeaponsTest, AnIncomingMissileGoesToTheFirstReadyDecoyLauncherAndWarnsOnlyThePlayer) {
    // Mounted in this order on purpose: the empty launcher comes first and must be skipped, and
    // the third is ready too but must be left alone.
    auto& spent = MountDecoys(0);
    auto& ready = MountDecoys(2);
    auto& spare = MountDecoys(2);
    Tick(1);  // reloaded
    icMissile& missile = LaunchAtShip();
    pilot = std::make_unique<icPlayerPilot>();  // flying no ship, so not this one
    // No tick follows the launch, so the missile has not reported itself and this call is the only
    // warning.
    own.OnIncomingMissile(missile);
    EXPECT_EQ(pilot->IncomingMissileCount(), 0u);
    EXPECT_EQ(TargetOf::Of(spent), 0u);
    EXPECT_EQ(TargetOf::Of(ready), missile.ID());
    EXPECT_EQ(TargetOf::Of(spare), 0u);

    // The same call now reaches the player, so what decides is whether the pilot flies this ship,
    // not whether a player pilot exists.
    own.AttachPilot(pilot.get());
    own.OnIncomingMissile(missile);
    EXPECT_EQ(pilot->IncomingMissileCount(), 1u);
}

TEST_F(ShipWeaponsTest, AMissileThatComesBackFromADecoyWarnsTheShipAgain) {
    auto& decoys = MountDecoys(2);
    Tick(1);  // reloaded
    WriteFile("ordnance/tracker.ini",
              "[Class]\nname = icSimTrackingMissile\n[Properties]\nhit_points = 10\nwidth = 1\nheight = 1\n"
              "length = 3\nlifetime = 30\nexplode_radius = 5\nlevel = 0.5\n");
    std::unique_ptr<FiSim> sim = FiSim::Create(FcString("ini:/ordnance/tracker"));
    auto* missile = FCast<icSimTrackingMissile>(sim.get());
    ASSERT_NE(missile, nullptr);
    world->PlaceSim(sim.release(), {0, 0, 1000});
    missile->SetTarget(own.ID());
    // Uses the flare template that MountDecoys wrote, so the launcher has to be mounted before
    // this line.
    sim = FiSim::Create(FcString("ini:/ordnance/flare"));
    auto* flare = FCast<icCounterMeasure>(sim.get());
    ASSERT_NE(flare, nullptr);
    world->PlaceSim(sim.release(), {0, 0, 200});  // near the ship, and near the missile

    missile->Decoy(*flare);
    ASSERT_EQ(missile->Target(), flare->ID());
    // The launcher has heard nothing so far: neither taking the ship as target nor being drawn off
    // warned it. The target seen at the end can therefore only come from the return.
    EXPECT_EQ(TargetOf::Of(decoys), 0u);
    // Called by hand with the flare still in the world, so the switch back to the ship is tested
    // without waiting for its lifetime to end.
    missile->OnDecoyGone(*flare);
    EXPECT_EQ(missile->Target(), own.ID());
    EXPECT_FALSE(missile->IsDecoyed());
    EXPECT_EQ(TargetOf::Of(decoys), missile->ID());
}

TEST_F(ShipWeaponsTest, TheShipCountsTheMissilesLeftInItsMagazinesButNotTheLDSIOnesAndItsOtherWeapons) {
    WriteFile("ordnance/ldsi.ini", "[Class]\nname = icLDSIMissile\n[Properties]\nhit_points = 10\nldsi = 1\n");
    WriteFile("ordnance/missile.ini", "[Class]\nname = icMissile\n[Properties]\nhit_points = 10\n");
    const auto mount = [&](const char* name, const char* projectile, unsigned int ammo) {
        WriteFile(std::string(name) + ".ini", std::string("[Class]\nname = icMissileMagazine\n[Properties]\n"
                                                          "hit_points = 100\nmax_ammo_count = 8\n"
                                                          "projectile_template = ") +
                                                  projectile + "\n");
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString((std::string("ini:/") + name).c_str()));
        auto* magazine = FCast<icMissileMagazine>(subsim.get());
        // A failed check leaves only this lambda, not the test around it.
        ASSERT_NE(magazine, nullptr) << name;
        magazine->SetAmmoCount(ammo);
        own.AddSubsim(subsim.release());
    };
    // Starting from 1 shows that the counts are overwritten, not added to.
    uint32_t missiles = 1, guns = 1;
    own.CountWeapons(missiles, guns);
    EXPECT_EQ(missiles, 0u);
    EXPECT_EQ(guns, 0u);

    mount("rack", "ini:/ordnance/missile", 3);
    mount("pod", "ini:/ordnance/missile", 5);
    mount("inhibitor", "ini:/ordnance/ldsi", 4);
    MountDecoys(2);
    MountGun<icCannon>(own);
    MountGun<icCannon>(own);
    own.CountWeapons(missiles, guns);
    // 3 + 5 = 8. The 4 in the inhibitor and the 2 flares are left out, and none of the magazines
    // counts as a gun.
    EXPECT_EQ(missiles, 8u);
    EXPECT_EQ(guns, 2u);
}

}  // namespace
