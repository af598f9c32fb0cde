/*
 * Checks how the pilot picks, cycles and remembers weapons, and when zoom and aim assist are
 * available, without building real weapons. Plain subsims stand for the weapons, and
 * DescribedPilot answers for them from a map that the test can change at any time. The selection
 * list itself is built when the pilot is attached or RecacheWeapons is called. A weapon mounted
 * later needs that call, but a changed description counts at once.
 */
#include <map>

#include <gtest/gtest.h>

#include "engine/utils/object/Value.h"
#include "game/career/Log.h"
#include "game/sims/systems/CPU.h"
#include "tests/game/support/PlayerFixture.h"

namespace {

/// A pilot that takes its weapons' descriptions from the test, keyed by subsim name.
class DescribedPilot : public icPlayerPilot {
public:
    // A subsim that is not in the map, such as the ship's CPU, gets the default description and
    // does not appear among the weapons.
    sWeaponInfo DescribeWeapon(const FcObject& object) const override {
        const auto found = weapons.find(object.Name().CString());
        return found == weapons.end() ? sWeaponInfo{} : found->second;
    }
    std::map<std::string, sWeaponInfo> weapons;
};

class WeaponSelectionTest : public PlayerFixture {
protected:
    // The fixture's pilot is replaced by a described one. It leaves the ship before it is
    // destroyed, and the tests attach the new one after mounting their weapons.
    WeaponSelectionTest() {
        own.DetachPilot();
        pilot.reset();
        pilot = std::make_unique<DescribedPilot>();
        pilot->DisableInput(false);
        described = static_cast<DescribedPilot*>(pilot.get());
    }

    /// A subsim that stands for a weapon.
    uint32_t Mount(icShip& ship, const char* name, icPlayerPilot::sWeaponInfo info) {
        auto* subsim = new FcSubsim;
        subsim->SetName(name);
        ship.AddSubsim(subsim);
        info.selectable = true;
        // The name is the key, so two mounts with one name would share a single description.
        described->weapons[name] = info;
        return subsim->ID();
    }
    static icPlayerPilot::sWeaponInfo Gun() { return {true, icPlayerPilot::kPrimaryChannel, true}; }
    // A beam is a primary weapon but no gun, which matters to the search for the best weapon.
    static icPlayerPilot::sWeaponInfo Beam() { return {true, icPlayerPilot::kPrimaryChannel, false}; }
    static icPlayerPilot::sWeaponInfo Missiles(bool empty = false) {
        return {true, icPlayerPilot::kSecondaryChannel, false, empty};
    }

    DescribedPilot* described = nullptr;
};

TEST_F(WeaponSelectionTest, TwoGunsAndAMagazineSplitIntoChannels) {
    Mount(own, "gun1", Gun());
    const uint32_t gun2 = Mount(own, "gun2", Gun());
    Mount(own, "missiles", Missiles());
    own.AttachPilot(pilot.get());
    EXPECT_EQ(pilot->Weapons().Count(), 3u);
    EXPECT_EQ(pilot->PrimaryWeaponIndex(), 1);
    EXPECT_EQ(pilot->SecondaryWeaponIndex(), 2);
    // With two primary weapons the later one, at index 1, is selected at first.
    EXPECT_EQ(pilot->CurrentWeapon(), gun2);
    pilot->CycleSecondaryWeapon();
    EXPECT_EQ(pilot->CurrentWeaponIndex(), 2);
    // Back to the primary selection as it was, and then on along the guns.
    pilot->CyclePrimaryWeapon();
    EXPECT_EQ(pilot->CurrentWeaponIndex(), 1);
    // Now the primary channel is already current, so the call moves on: from 1 it passes the
    // missiles at 2 and wraps to 0.
    pilot->CyclePrimaryWeapon();
    EXPECT_EQ(pilot->CurrentWeaponIndex(), 0);
}

TEST_F(WeaponSelectionTest, TheWeaponLastUsedComesBackOnReturn) {
    const uint32_t gun1 = Mount(own, "gun1", Gun());
    Mount(own, "gun2", Gun());
    own.AttachPilot(pilot.get());
    // Moves off gun2, the initial choice, so that finding gun1 later can only come from memory.
    pilot->CyclePrimaryWeapon();
    ASSERT_EQ(pilot->CurrentWeapon(), gun1);
    own.DetachPilot();
    icShip& other = SpawnShip("ini:/ships/bare");
    // The visit to an unarmed ship empties the list and must not wipe what is remembered for the
    // first ship.
    other.AttachPilot(pilot.get());
    EXPECT_EQ(pilot->Weapons().Count(), 0u);
    other.DetachPilot();
    own.AttachPilot(pilot.get());
    EXPECT_EQ(pilot->CurrentWeapon(), gun1);
}

TEST_F(WeaponSelectionTest, EmptyMagazinesAreSkipped) {
    Mount(own, "gun", Gun());
    Mount(own, "empty", Missiles(true));
    const uint32_t full = Mount(own, "full", Missiles());
    own.AttachPilot(pilot.get());
    // From the gun at 0 the empty magazine at 1 is passed by and the full one at 2 is selected.
    pilot->CycleWeapon();
    EXPECT_EQ(pilot->CurrentWeapon(), full);
    pilot->CyclePrimaryWeapon();
    EXPECT_EQ(pilot->CurrentWeaponIndex(), 0);
    // No recache follows: whether a magazine is empty is asked when cycling. With nothing left to
    // launch, the gun at 0 stays selected.
    described->weapons["full"].empty = true;
    pilot->CycleSecondaryWeapon();
    EXPECT_EQ(pilot->CurrentWeaponIndex(), 0);
}

TEST_F(WeaponSelectionTest, TheBestWeaponSearchEndsWithoutAGun) {
    Mount(own, "beam1", Beam());
    Mount(own, "beam2", Beam());
    Mount(own, "missiles", Missiles());
    own.AttachPilot(pilot.get());
    pilot->CycleSecondaryWeapon();
    // None of the three weapons is a gun, so the search must stop after going round and still
    // leave something selected.
    pilot->CycleToBestWeapon();
    EXPECT_NE(pilot->CurrentWeaponIndex(), -1);
    Mount(own, "gun", Gun());
    pilot->RecacheWeapons();
    pilot->CycleToBestWeapon();
    EXPECT_TRUE(described->DescribeWeapon(*FFind<FcObject>(pilot->CurrentWeapon())).gun);
}

TEST_F(WeaponSelectionTest, ZoomAndAimAssistFollowTheCPU) {
    own.AttachPilot(pilot.get());
    icCPU* cpu = own.CPU();
    ASSERT_NE(cpu, nullptr);
    // Without the zoom program there is no zoom.
    pilot->EnableZoom(true);
    // Zoom builds up over frames, so ten of them give it time to show if it were allowed.
    Tick(10);
    EXPECT_FALSE(pilot->IsZoomed());
    cpu->SetProperty("programs", int32_t(icCPU::P_Zoom));
    pilot->EnableZoom(true);
    Tick(10);
    EXPECT_FLOAT_EQ(pilot->ZoomFactor(), icPlayerPilot::m_max_zoom_factor);
    pilot->EnableZoom(false);
    // Switching the zoom off puts the factor back to 1 without a Tick.
    EXPECT_EQ(pilot->ZoomFactor(), 1);
    EXPECT_TRUE(pilot->AimAssist());
    // A disrupted CPU takes the aim assist away until it works again.
    cpu->BeginDisrupt();
    Tick();
    EXPECT_FALSE(pilot->AimAssist());
    cpu->EndDisrupt();
    Tick();
    EXPECT_TRUE(pilot->AimAssist());
    // The player's own choice sticks.
    pilot->EnableAimAssist(false);
    // The CPU works here, so a Tick that simply followed its state would switch the assist on
    // again.
    Tick();
    EXPECT_FALSE(pilot->AimAssist());
}

TEST_F(WeaponSelectionTest, ASniperGunZoomsWithoutTheProgramUntilItIsDamaged) {
    icLog log;
    icPlayerPilot::sWeaponInfo sniper = Gun();
    sniper.sniper = sniper.sniper_working = true;
    Mount(own, "sniper", sniper);
    own.AttachPilot(pilot.get());
    ASSERT_NE(own.CPU(), nullptr);
    // The CPU must lack the zoom program, or the zoom below would prove nothing about the gun.
    ASSERT_FALSE(own.CPU()->HoldsProgram(icCPU::P_Zoom));
    pilot->EnableZoom(true);
    Tick(10);
    EXPECT_FLOAT_EQ(pilot->ZoomFactor(), icPlayerPilot::m_max_zoom_factor);
    described->weapons["sniper"].sniper_working = false;
    // The gun's state is looked at again in Tick, which ends the running zoom and logs the damaged
    // weapon as the latest entry.
    Tick();
    EXPECT_FALSE(pilot->IsZoomed());
    ASSERT_GT(log.HistoryCount(), 0u);
    EXPECT_EQ(log.HistoryEntry(log.HistoryCount() - 1).event, icLog::E_WeaponDamaged);
    // A damaged sniper gun does not zoom either.
    pilot->EnableZoom(true);
    Tick(10);
    EXPECT_FALSE(pilot->IsZoomed());
}

}  // namespace
