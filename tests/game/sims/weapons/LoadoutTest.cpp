/*
 * Exercises icLoadout: grouping a ship's weapons into links, hanging a magazine on a launcher, and
 * reading program and mount point templates. Templates are written as small ini files, subsims are
 * created from them, and the ship takes ownership, so the tests keep only references or raw
 * pointers. Calls within a test build on one another, since a weapon taken by one link is no
 * longer free for the next.
 */
#include "engine/resources/text/LocalisedText.h"
#include "game/career/Loadout.h"
#include "game/sims/weapons/Magazine.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

class LoadoutTest : public WeaponFixture {
protected:
    LoadoutTest() {
        WriteFile("ordnance/rocket.ini", "[Class]\nname = icRocket\n[Properties]\nspeed = 100\nlifetime = 10\n");
        WriteFile("rack.ini",
                  "[Class]\nname = icMagazine\n[Properties]\nhit_points = 100\n"
                  "projectile_template = ini:/ordnance/rocket\nmax_ammo_count = 4\n");
    }

    // Builds the subsim from the template and keeps a typed pointer to the same object, which
    // stays usable after the ship takes it over.
    icMagazine& MountRack(icShip& ship) {
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString("ini:/rack"));
        auto* magazine = FCast<icMagazine>(subsim.get());
        // A reference return has no value for failure, so the run stops once the failure is
        // recorded.
        if (!magazine) {
            ADD_FAILURE() << "no magazine";
            std::abort();
        }
        ship.AddSubsim(subsim.release());
        return *magazine;
    }

    icLoadout loadout;
    // Member initialisers run before the constructor body, so this template must already exist
    // when the base fixture is built.
    icShip& own = SpawnShip("ini:/ships/bare");
};

TEST_F(LoadoutTest, ALinkTakesOnlyTheFreeWeaponsOfItsKindOnItsShip) {
    icShip& other = SpawnShip("ini:/ships/bare", {0, 100, 0});
    iiWeapon& left = MountGun<icCannon>(own);
    iiWeapon& right = MountGun<icCannon>(own);
    iiWeapon& elsewhere = MountGun<icCannon>(other);
    iiWeapon& rack = MountRack(own);
    iiWeapon& spare = MountRack(own);

    // Of the four offered, rack is the wrong kind and elsewhere sits on another ship, which leaves
    // left and right.
    icWeaponLink* guns = loadout.CreateWeaponLink(own, icWeaponLink::LT_Guns, {&left, &rack, &elsewhere, &right});
    ASSERT_NE(guns, nullptr);
    EXPECT_EQ(guns->LinkType(), icWeaponLink::LT_Guns);
    EXPECT_EQ(guns->WeaponCount(), 2u);
    EXPECT_EQ(guns->Ship(), &own);
    EXPECT_TRUE(left.IsLinked());
    EXPECT_FALSE(elsewhere.IsLinked());

    // Magazines go into a launcher link; guns already linked stay where they are.
    icWeaponLink* launcher = loadout.CreateWeaponLink(own, icWeaponLink::LT_Magazines, {&left, &rack, &spare});
    ASSERT_NE(launcher, nullptr);
    // The skipped cannon leaves no gap: rack moves up to index 0.
    EXPECT_EQ(launcher->WeaponCount(), 2u);
    EXPECT_EQ(launcher->Weapon(0), &rack);
    // Both weapons are already linked, and a link with no members is refused with null.
    EXPECT_EQ(loadout.CreateWeaponLink(own, icWeaponLink::LT_Beams, {&left, &spare}), nullptr);
}

TEST_F(LoadoutTest, AMagazineHungOnALauncherTakesItsPlaceAndMuzzle) {
    WriteFile("pylon.ini", "[Class]\nname = icMissileLauncher\n[Properties]\nhit_points = 100\nmissile_capacity = 2\n");
    std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString("ini:/pylon"));
    auto* pylon = FCast<icMissileLauncher>(subsim.get());
    ASSERT_NE(pylon, nullptr);
    own.AddSubsim(subsim.release());
    pylon->SetPosition({3, -1, 2});
    pylon->SetFirePositionTranslation({0, 0, 4});
    pylon->SetUseFirePositionTransformation(true);
    // Counted with the launcher already aboard, so one loaded magazine makes fitted + 1.
    const uint32_t fitted = own.SubsimArray().Count();

    icMagazine* rack = loadout.LoadLauncher(own, *pylon, FcString("ini:/rack"));
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->Ship(), &own);
    EXPECT_EQ(rack->Launcher(), pylon);
    EXPECT_EQ(pylon->Magazines().size(), 1u);
    EXPECT_EQ(rack->Position(), FcVector(3, -1, 2));
    EXPECT_EQ(rack->FirePositionTranslation(), FcVector(0, 0, 4));
    EXPECT_TRUE(rack->UseFirePositionTransformation());

    // A sim's template, or a launcher on another ship, fits nothing.
    icShip& other = SpawnShip("ini:/ships/bare", {0, 100, 0});
    EXPECT_EQ(loadout.LoadLauncher(own, *pylon, FcString("ini:/ordnance/rocket")), nullptr);
    EXPECT_EQ(loadout.LoadLauncher(other, *pylon, FcString("ini:/rack")), nullptr);
    // The two refused loads must leave neither an extra subsim nor an extra list entry behind.
    EXPECT_EQ(own.SubsimArray().Count(), fitted + 1);
    EXPECT_EQ(pylon->Magazines().size(), 1u);
}

TEST_F(LoadoutTest, ProgramAndMountPointTemplatesNameWhatTheyDescribe) {
    WriteFile("programs/zoom.ini", "[Class]\nname = icProgram\n[Properties]\nprogram_id = 8192\n");
    WriteFile("mounts/reactor.ini", "[Class]\nname = icMountPoint\n[Properties]\ntype = 2\n");
    FcLocalisedText::Instance().AddField("mountpoint_reactor", "Reactor bay", FcLocalisedText::eFieldType::Second);
    EXPECT_EQ(icLoadout::ProgramID("ini:/programs/zoom"), 8192);
    EXPECT_EQ(icLoadout::ProgramID("ini:/mounts/reactor"), 0);  // not a program

    FcString key, name;
    ASSERT_TRUE(icLoadout::MountPointNames("ini:/mounts/reactor", key, name));
    EXPECT_EQ(key, "reactor");
    EXPECT_EQ(name, "Reactor bay");
    // Both strings still hold the reactor's values here, so the checks below show that a failed
    // call clears them.
    EXPECT_FALSE(icLoadout::MountPointNames("ini:/programs/zoom", key, name));
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_TRUE(name.IsEmpty());
    // The text table is shared through Instance(), so the field would otherwise outlast this test.
    FcLocalisedText::Instance().RemoveField("mountpoint_reactor");
}

}  // namespace
