#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/weapons/Magazine.h"
#include "game/sims/weapons/WeaponLink.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// The player's own pilot on a ship armed with real weapons: what it may select is what the weapons say of
/// themselves.
class RealWeaponSelectionTest : public WeaponFixture {
protected:
    // A new pilot starts with its input disabled and would drop the fire and selection messages.
    RealWeaponSelectionTest() { pilot->DisableInput(false); }
    // The order matters: the ship lets go of the pilot before the pilot is destroyed, and the
    // global player pilot is then cleared so that nothing points to it.
    ~RealWeaponSelectionTest() override {
        own.DetachPilot();
        pilot.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    // Mounts a secondary magazine for the player with room for four rounds. Passing 0 gives an
    // empty one that is still listed but skipped when cycling.
    icMagazine& MountMagazine(unsigned int ammo) {
        auto* magazine = new icMagazine;
        magazine->SetMode(iiWeapon::M_Player);
        magazine->SetFireChannel(iiWeapon::FC_Secondary);
        magazine->SetMaxAmmoCount(4);
        magazine->SetAmmoCount(ammo);
        own.AddSubsim(magazine);
        return *magazine;
    }

    std::unique_ptr<icPlayerPilot> pilot = std::make_unique<icPlayerPilot>();
    icShip& own = SpawnShip("ini:/ships/bare");
};

TEST_F(RealWeaponSelectionTest, LinksAndFreeWeaponsAreSelectableButLaunchersLinkedAndIdleWeaponsAreNot) {
    auto& free_gun = MountGun<icCannon>(own);
    auto* link = new icWeaponLink;
    link->AddWeapon(&MountGun<icCannon>(own));
    link->AddWeapon(&MountGun<icCannon>(own));
    own.AddSubsim(link);
    auto& turret = MountGun<icCannon>(own);
    own.AddSubsim(new icMissileLauncher);
    auto& empty = MountMagazine(0);
    auto& loaded = MountMagazine(2);
    own.AddSubsim(new icWeaponLink);  // a link with nothing in it
    own.AttachPilot(pilot.get());
    // The turret becomes automatic only after the pilot was attached, so the list has to be built
    // again to leave it out.
    turret.SetMode(iiWeapon::M_Automatic);
    pilot->RecacheWeapons();

    // Four remain: the free gun, the link, and both magazines. The two linked cannons, the turret,
    // the launcher and the empty link are left out.
    ASSERT_EQ(pilot->Weapons().Count(), 4u);
    EXPECT_EQ(pilot->Weapons()[0], free_gun.ID());
    EXPECT_EQ(pilot->Weapons()[1], link->ID());
    EXPECT_EQ(pilot->Weapons()[2], empty.ID());
    EXPECT_EQ(pilot->Weapons()[3], loaded.ID());
    EXPECT_EQ(pilot->PrimaryWeaponIndex(), 1);
    // The loaded magazine at index 3 is chosen, not the empty one at index 2.
    EXPECT_EQ(pilot->SecondaryWeaponIndex(), 3);
    EXPECT_EQ(pilot->CurrentWeapon(), link->ID());
    EXPECT_EQ(pilot->CurrentGun(), link->LeadWeapon()) << "a link of guns aims as its lead gun";
    // Cycling over every entry passes the empty magazine by.
    pilot->CycleWeapon();
    EXPECT_EQ(pilot->CurrentWeapon(), loaded.ID());
    EXPECT_EQ(pilot->CurrentGun(), nullptr);
    // Index 3 is the last entry, so cycling wraps round to the free gun at 0.
    pilot->CycleWeapon();
    EXPECT_EQ(pilot->CurrentWeapon(), free_gun.ID());
    loaded.SetAmmoCount(0);
    // With both magazines empty, the first call goes from 0 to the link at 1. The second passes 2
    // and 3 by and wraps to 0.
    pilot->CycleWeapon();
    pilot->CycleWeapon();
    EXPECT_EQ(pilot->CurrentWeapon(), free_gun.ID());
}

TEST_F(RealWeaponSelectionTest, ALinkOfMagazinesIsSecondaryAndEmptyOnlyWhenAllAre) {
    auto& gun = MountGun<icCannon>(own);
    gun.SetMode(iiWeapon::M_Player);
    auto& first = MountMagazine(0);
    auto& second = MountMagazine(1);
    auto* link = new icWeaponLink(icWeaponLink::LT_Magazines);
    link->AddWeapon(&first);
    link->AddWeapon(&second);
    own.AddSubsim(link);
    own.AttachPilot(pilot.get());
    pilot->RecacheWeapons();

    // The two linked magazines are not listed themselves, which leaves the gun at 0 and the link
    // at 1.
    ASSERT_EQ(pilot->Weapons().Count(), 2u);
    EXPECT_EQ(pilot->Weapons()[1], link->ID());
    EXPECT_EQ(pilot->SecondaryWeaponIndex(), 1);
    pilot->CycleSecondaryWeapon();
    // One of the magazines is empty, but the other holds a round, and that is enough to select the
    // link.
    EXPECT_EQ(pilot->CurrentWeapon(), link->ID());
    EXPECT_EQ(pilot->CurrentGun(), nullptr);
    // The magazines lead no gun: the best weapon is the cannon.
    pilot->CycleToBestWeapon();
    EXPECT_EQ(pilot->CurrentWeapon(), gun.ID());
    EXPECT_EQ(pilot->CurrentGun(), &gun);
    // This takes the last round in the link, so from here on the link as a whole counts as empty.
    second.SetAmmoCount(0);
    pilot->CyclePrimaryWeapon();
    pilot->CycleSecondaryWeapon();  // nothing left to launch: the gun stays selected
    EXPECT_EQ(pilot->CurrentWeapon(), gun.ID());
}

TEST_F(RealWeaponSelectionTest, TheFireCommandShootsTheGunUntilReleasedAndTheShotsStrike) {
    auto& gun = MountGun<icCannon>(own);
    gun.SetMode(iiWeapon::M_Player);
    own.AttachPilot(pilot.get());
    pilot->RecacheWeapons();
    ASSERT_EQ(pilot->CurrentWeapon(), gun.ID());
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 400});
    const auto command = [&](uint32_t event) {
        // The message goes directly to the pilot and waits there until the next Tick, like a real
        // key press.
        pilot->OnMessage(FMakePtr<FmInputButton>(uint32_t(icPlayerPilot::B_CurrentWeaponFire), event));
    };

    Tick(3);
    EXPECT_EQ(CountBullets(), 0) << "nothing fires untouched";
    command(FcInputMapper::PRESSED);
    Tick(5);
    const int fired = CountBullets();
    EXPECT_GT(fired, 0);
    command(FcInputMapper::RELEASED);
    // These frames let shots already in flight reach the hulk before its hit points are read.
    Tick(8);
    EXPECT_LT(hulk.HitPoints(), hulk.MaxHitPoints()) << "a thousand metres a second crosses 400 m in a frame or so";
    const float struck = hulk.HitPoints();
    Tick(30);
    EXPECT_EQ(CountBullets(), 0) << "released, the gun is silent and its shots are spent";
    // Unchanged hit points over thirty frames show that no late shot was still on its way.
    EXPECT_EQ(hulk.HitPoints(), struck);
}

TEST_F(RealWeaponSelectionTest, TheKeysChooseTheMagazineAndLaunchFromItThenGoBackToTheGun) {
    WriteFile("ordnance/rocket.ini",
              "[Class]\nname = icRocket\n[Properties]\nspeed = 100\nlifetime = 10\ndamage = 100\n");
    WriteFile("rockets.ini",
              "[Class]\nname = icMagazine\n[Properties]\nhit_points = 100\n"
              "projectile_template = ini:/ordnance/rocket\nmax_ammo_count = 4\nammo_count = 4\n"
              "launch_speed = 100\nfire_channel = FC_Secondary\n");
    auto& gun = MountGun<icCannon>(own);
    gun.SetMode(iiWeapon::M_Player);
    std::unique_ptr<FcSubsim> subsim = FcSubsim::Create("ini:/rockets");
    auto* rockets = FCast<icMagazine>(subsim.get());
    ASSERT_NE(rockets, nullptr);
    rockets->SetMode(iiWeapon::M_Player);
    rockets->SetFireChannel(iiWeapon::FC_Secondary);
    // The ship takes the magazine over here. The rockets pointer remains good for reading the
    // ammunition afterwards.
    own.AddSubsim(subsim.release());
    own.AttachPilot(pilot.get());
    // No RecacheWeapons is needed: the weapons were complete before the pilot was attached.
    ASSERT_EQ(pilot->CurrentWeapon(), gun.ID());
    const auto key = [&](icPlayerPilot::eButton button, uint32_t event) {
        pilot->OnMessage(FMakePtr<FmInputButton>(uint32_t(button), event));
    };

    key(icPlayerPilot::B_NextSecondaryWeapon, FcInputMapper::PRESSED);
    Tick();
    ASSERT_EQ(pilot->CurrentWeapon(), rockets->ID());
    key(icPlayerPilot::B_CurrentWeaponFire, FcInputMapper::PRESSED);
    Tick(2);
    key(icPlayerPilot::B_CurrentWeaponFire, FcInputMapper::RELEASED);
    Tick();
    EXPECT_LT(rockets->AmmoCount(), 4u) << "a rocket left its magazine";
    // Read after the release has been handled, so any further drop would be a launch nobody asked
    // for.
    const uint32_t left = rockets->AmmoCount();
    Tick(5);
    EXPECT_EQ(rockets->AmmoCount(), left) << "released, nothing more is launched";
    key(icPlayerPilot::B_NextPrimaryWeapon, FcInputMapper::PRESSED);
    Tick();
    EXPECT_EQ(pilot->CurrentWeapon(), gun.ID());
}

}  // namespace
