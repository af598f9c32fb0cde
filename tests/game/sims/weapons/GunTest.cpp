/*
 * Checks guns from trigger to impact: aiming and fire arcs, ammunition and energy, the reasons a
 * shot is refused, the bullets' flight and damage, and what the player's log says. Most tests
 * mount guns on a bare ship, aim at another ship and either call the attempt directly or tick the
 * whole world. The guns share the speed of the current shot, so a readiness check has to come
 * before a direct shot or firing solution. Tests with a player pilot detach him before he is
 * destroyed.
 */
#include <memory>

#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/collision/LineCollider.h"
#include "game/career/Log.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/WeaponLink.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

using GunTest = WeaponFixture;

TEST_F(GunTest, LinkedCannonsKillALargeShipAndTheScoreTableCountsTheShotsHitsAndKill) {
    icShip& shooter = SpawnShip("ini:/ships/bare");
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 600});
    auto* link = new icWeaponLink;
    for (int i = 0; i < 4; ++i) {
        auto& cannon =
            MountGun<icCannon>(shooter, "power = 100\ncapacity = 10\nshot_energy_cost = 5\nrefire_delay = 0.2\n");
        Aim(cannon, hulk);
        // The link fires cannons that are already mounted on the ship, so each cannon is reached
        // both as a subsim and through the link.
        link->AddWeapon(&cannon);
    }
    shooter.AddSubsim(link);
    // The link has no name of its own here and answers with that of its weapons.
    EXPECT_EQ(link->Name(), FcString("cannon"));

    int ticks = 0;
    // The cap of 200 ticks ends the test if the hulk never dies.
    while (!hulk.IsKilled() && ticks < 200) {
        Tick();
        ++ticks;
    }
    ASSERT_TRUE(hulk.IsKilled()) << hulk.HitPoints() << " " << scores->OwnStatistics().shots_fired << " " << ticks
                                 << " " << CountBullets();
    const icScoreTable::cStats& stats = scores->OwnStatistics();
    EXPECT_GE(stats.shots_hit, 30u);  // 300 hit points at 10 a hit
    EXPECT_GE(stats.shots_fired, stats.shots_hit);
    EXPECT_EQ(stats.kills, 1u);
}

TEST_F(GunTest, ABulletStandsStillOnItsFirstTickThenGrowsAndDiesOfAge) {
    icShip& shooter = SpawnShip("ini:/ships/bare");
    auto& gun = MountGun<icSlugThrower>(shooter, "ammo_count = 1\nmax_ammo_count = 1\n");
    EXPECT_FLOAT_EQ(gun.MuzzleSpeed(), kBulletSpeed);
    // Two seconds of flight at the muzzle speed.
    EXPECT_FLOAT_EQ(gun.Range(), 2 * kBulletSpeed);
    // Every attempt asks first, which sets the speed that the guns share for the shot: another gun's last shot may
    // have slowed it.
    ASSERT_EQ(gun.IsReadyToFire(), iiWeapon::FR_Fired);
    gun.Fire({0, 0, 1}, 0);
    ASSERT_EQ(CountBullets(), 1);
    icBullet* bullet = nullptr;
    for (FiSim* sim : world->Sims())
        if (auto* found = FCast<icBullet>(sim))
            bullet = found;
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Aggressor(), shooter.ID());
    EXPECT_GE(bullet->LengthFactor(), icBullet::kMinLengthFactor);
    EXPECT_LE(bullet->LengthFactor(), icBullet::kMaxLengthFactor);
    // A copy, because the bullet is gone by the time of the last check.
    const FcDoubleVector start = bullet->Position();
    bullet->Simulate(kFrameSeconds);
    // The first step does not count towards the age, so a new bullet gets its full lifetime from
    // the second step on.
    EXPECT_FLOAT_EQ(bullet->Age(), 0);
    bullet->Simulate(kFrameSeconds);
    EXPECT_FLOAT_EQ(bullet->LengthFactor(), 1);  // 100 m flown grows a 5 m streak at once
    EXPECT_FLOAT_EQ(bullet->Radius(), 100);      // the segment spans the tick's flight
    // A grown streak keeps its segment from step to step, until a step of another length changes it.
    // The line that collisions test trails the same segment behind the bullet.
    const auto* line = FCast<FcLineCollider>(bullet->Collider());
    ASSERT_NE(line, nullptr);
    // Negative because the line runs backwards from the bullet, over the way it has just flown.
    EXPECT_FLOAT_EQ(line->Length(), -100);
    // Two equal short steps check that an unchanged segment stays right, and the changes of length
    // before and after them check that it is updated.
    for (const float seconds : {kFrameSeconds, kFrameSeconds / 4, kFrameSeconds / 4, kFrameSeconds}) {
        bullet->Simulate(seconds);
        // The segment covers the whole step, so a fast bullet cannot jump over a target between
        // two ticks, and is no shorter than the visible streak. A quarter step at 1000 m/s gives
        // 25 m.
        const float segment = std::max(kBulletSpeed * seconds, bullet->Length());
        EXPECT_FLOAT_EQ(bullet->Radius(), segment) << seconds;
        EXPECT_FLOAT_EQ(line->Length(), -segment) << seconds;
    }
    // 25 ticks of 0.1 s outlast the lifetime of 2 s.
    Tick(25);
    EXPECT_EQ(CountBullets(), 0);
    EXPECT_GT(start.z, -1);
}

TEST_F(GunTest, ABulletsDamageHalvesWithEveryHalfTimePastTheFirst) {
    icBullet bullet;
    bullet.SetDamage(8);
    bullet.SetHalfTime(1);
    struct sCase {
        float age;
        float damage;
    };
    // The full 8 holds up to the half time of 1; after that the damage is 8 * 0.5^(age - 1), so 4
    // at age 2 and 2 at age 3. One bullet ages through all rows, so the ages must not decrease.
    for (const sCase c : {sCase{0.5f, 8}, sCase{1, 8}, sCase{2, 4}, sCase{3, 2}}) {
        bullet.SetLifetime(100);
        // Calling the base step ages a bullet that is in no world. The small slack keeps a
        // rounding error from adding another half second.
        while (bullet.Age() < c.age - 1e-4f)
            bullet.iiProjectile::Simulate(0.5f);
        EXPECT_NEAR(bullet.CurrentDamage(), c.damage, 1e-3) << c.age;
    }
}

TEST_F(GunTest, TheFireArcIsAFullWidthAboutEachAxis) {
    struct sCase {
        FcVector direction;
        bool inside;
    };
    // An arc of 30 reaches 15 degrees to each side, and tan 15 = 0.268 lies between 0.26 and 0.27.
    // An arc of 20 reaches 10 degrees, and tan 10 = 0.176 lies between 0.17 and 0.18.
    for (const sCase c :
         {sCase{{0.26f, 0, 1}, true}, sCase{{0.27f, 0, 1}, false}, sCase{{0, 0.17f, 1}, true},
          sCase{{0, 0.18f, 1}, false}, sCase{{0, 0, -1}, false}, sCase{{1, 0, 0}, false}, sCase{{0, 1, 0}, false}})
        EXPECT_EQ(iiGun::IsInFireArc(c.direction, 30, 20), c.inside) << c.direction;
    // A full circle about both axes must accept even the direction straight behind.
    EXPECT_TRUE(iiGun::IsInFireArc({0, 0, -1}, 360, 360));
}

TEST_F(GunTest, AnAimPointLeadsTheTargetAndSlowsTheShotOnlyDownToTheFraction) {
    // The speed goes in as the muzzle speed and comes back as the speed the shot should have, so
    // it is set anew before each call.
    float speed = 1000;
    const FcVector far = iiGun::FindAimPoint({0, 0, 1000}, {10, 0, 0}, speed);
    EXPECT_FLOAT_EQ(speed, 1000);
    EXPECT_NEAR(far.x, 10, 1e-3);

    speed = 1000;  // 0.1 s away: the shot takes the shortest flight time, but no slower than 3/4 speed
    const FcVector close = iiGun::FindAimPoint({0, 0, 100}, {10, 0, 0}, speed);
    EXPECT_FLOAT_EQ(speed, 750);
    // The lead uses the slowed speed: 100 / 750 = 0.133 s of flight, in which the target moves
    // 1.33 sideways.
    EXPECT_NEAR(close.x, 10 * 100.0f / 750, 1e-3);

    speed = 1000;  // 0.35 s away: slowed to arrive in the shortest flight time
    iiGun::FindAimPoint({0, 0, 350}, {}, speed);
    // 350 / 875 = 0.4 s is the shortest flight time. For the target at 100 it would have asked for
    // a speed of 250, so there the floor of 750 took over.
    EXPECT_FLOAT_EQ(speed, 875);
}

TEST_F(GunTest, ASlowedShotFliesLongerToReachAsFar) {
    icShip& shooter = SpawnShip("ini:/ships/bare");
    icShip& target = SpawnShip("ini:/ships/bare", {0, 0, 100});
    auto& gun = MountGun<icSlugThrower>(shooter, "ammo_count = 5\n");
    Aim(gun, target);
    ASSERT_EQ(gun.AttemptToActivateWeapon(kFrameSeconds), iiWeapon::FR_Fired);
    for (FiSim* sim : world->Sims())
        if (const auto* bullet = FCast<icBullet>(sim)) {
            EXPECT_NEAR(bullet->Velocity().Length(), 750, 1e-2);
            // Flying at 750 for 2 / 0.75 = 2.67 s covers 2000, as far as 1000 for 2 s.
            EXPECT_NEAR(bullet->Lifetime(), 2 / 0.75f, 1e-4);
        }
    EXPECT_EQ(gun.AmmoCount(), 4u);
}

TEST_F(GunTest, AnUnskilledGunJittersAtALargeTargetWithinTwoRadiiAndNeverAtASmallOne) {
    icShip& shooter = SpawnShip("ini:/ships/bare");
    const icShip& large = SpawnShip("ini:/ships/hulk", {0, 0, 500});
    const icShip& small = SpawnShip("ini:/ships/bare", {0, 0, -500});
    // A radius of 40 parts large targets from small ones. These checks guard the setup: if the
    // ship files changed, the test would fail here rather than mislead below.
    ASSERT_GE(large.Radius(), 40);
    ASSERT_LT(small.Radius(), 40);
    auto& gun = MountGun<icCannon>(shooter, "horizontal_fire_arc = 60\nvertical_fire_arc = 60\n");
    // The small target sits astern, so this gun needs the full circle to find a solution at all.
    auto& behind = MountGun<icCannon>(shooter, "horizontal_fire_arc = 360\nvertical_fire_arc = 360\n");
    auto& steady = MountGun<icCannon>(shooter, "no_jitter = 1\n");
    // Without a pilot or a targeting program the gun aims at its worst: most draws jitter.
    int jittered = 0;
    for (int shot = 0; shot < 40; ++shot) {
        FcVector direction;
        // Sets the shared shot speed back to the muzzle speed before the solutions are computed.
        ASSERT_EQ(gun.IsReadyToFire(), iiWeapon::FR_Fired);
        ASSERT_TRUE(gun.ComputeFiringSolution(&large, direction));
        // Nothing moves, so the exact aim is the offset to the target, and what is left over is
        // the jitter.
        const float miss = (direction - FcVector(0, 0, 500)).Length();
        EXPECT_LE(miss, 2 * large.Radius() + 1e-3f) << shot;
        jittered += miss > 1e-3f ? 1 : 0;
        ASSERT_TRUE(behind.ComputeFiringSolution(&small, direction));
        EXPECT_LT((direction - FcVector(0, 0, -500)).Length(), 1e-3f) << shot;
        ASSERT_TRUE(steady.ComputeFiringSolution(&large, direction));
        EXPECT_LT((direction - FcVector(0, 0, 500)).Length(), 1e-3f) << shot;
    }
    // The draws are random, so the test asks for more than half of 40 and not for an exact number.
    EXPECT_GT(jittered, 20);
}

TEST_F(GunTest, TheAttemptReportsWhyAGunDidNotFire) {
    icShip& shooter = SpawnShip("ini:/ships/bare");
    icShip& target = SpawnShip("ini:/ships/bare", {0, 0, 500});
    icShip& behind = SpawnShip("ini:/ships/bare", {0, 0, -500});
    auto& empty = MountGun<icSlugThrower>(shooter);
    auto& gun = MountGun<icSlugThrower>(shooter, "ammo_count = 5\n");
    auto& slow = MountGun<icSlugThrower>(shooter, "ammo_count = 5\nrefire_delay = 1\n");

    // A newly mounted gun waits for the player's trigger, so without him it is not triggered. The
    // mode is changed next to get at the other results.
    EXPECT_EQ(gun.AttemptToActivateWeapon(0), iiWeapon::FR_NotTriggered);  // mode 1 on a ship the player lacks
    gun.SetMode(iiWeapon::M_Automatic);
    EXPECT_EQ(gun.AttemptToActivateWeapon(0), iiWeapon::FR_NoTarget);  // no target and no contact
    Aim(gun, behind);
    EXPECT_EQ(gun.AttemptToActivateWeapon(0), iiWeapon::FR_NoTarget);  // outside the arc
    TestSim& gone = Spawn({0, 0, 400});
    gun.SetTarget(gone.ID());
    FiSim::Delete(&gone);
    EXPECT_EQ(gun.AttemptToActivateWeapon(0), iiWeapon::FR_NoTarget);  // gone: the target is dropped
    // The first attempt met an ID whose sim was gone; this one runs without any target and must
    // give the same answer.
    EXPECT_EQ(gun.AttemptToActivateWeapon(0), iiWeapon::FR_NoTarget);
    Aim(gun, target);
    EXPECT_EQ(gun.AttemptToActivateWeapon(0), iiWeapon::FR_Fired);
    Aim(slow, target);
    // It has not fired yet: a new gun has to wait out its refire delay first, and no time has
    // passed.
    EXPECT_EQ(slow.AttemptToActivateWeapon(0), iiWeapon::FR_Reloading);
    Aim(empty, target);
    EXPECT_EQ(empty.AttemptToActivateWeapon(0), iiWeapon::FR_OutOfAmmunition);
    EXPECT_FLOAT_EQ(empty.Ammo(), 0);  // no maximum: no division by it
    // The gun still has its target and ammunition, so the switch alone explains the refusal.
    gun.Flags().Set(iiShipSystem::SwitchedOff);
    EXPECT_EQ(gun.AttemptToActivateWeapon(0), iiWeapon::FR_SwitchedOff);
    gun.Flags().Clear(iiShipSystem::SwitchedOff);
    gun.SetMode(iiWeapon::M_Inactive);
    EXPECT_EQ(gun.AttemptToActivateWeapon(0), iiWeapon::FR_Inactive);
}

TEST_F(GunTest, ThePlayerIsToldWhichWeaponFailedToFire) {
    icLog::Create();
    auto player = std::make_unique<icPlayerPilot>();
    icShip& shooter = SpawnShip("ini:/ships/bare");
    shooter.AttachPilot(player.get());
    auto& gun = MountGun<icSlugThrower>(shooter);
    FcLocalisedText& text = FcLocalisedText::Instance();
    // The log builds its lines from these texts, so the test supplies known ones.
    text.AddField("E_SystemShutdown", "SYSTEM OFFLINE:");
    text.AddField("E_WeaponDamaged", "WEAPON DAMAGED:");
    text.AddField("E_WeaponEmpty", "WEAPON EMPTY:");
    text.AddField("E_ControlOverrideDocked", "CONTROLS LOCKED WHILE DOCKED");

    struct sCase {
        iiWeapon::eFireResult result;
        icLog::eEvent event;
        const char* line;
    };
    const icLog& log = *icLog::Instance();
    // Three causes share one event and one line. The line for docking names no weapon, since it
    // concerns the controls as a whole.
    for (const sCase c : {sCase{iiWeapon::FR_OutOfAction, icLog::E_WeaponShutdown, "SYSTEM OFFLINE: cannon"},
                          sCase{iiWeapon::FR_UnderPowered, icLog::E_WeaponShutdown, "SYSTEM OFFLINE: cannon"},
                          sCase{iiWeapon::FR_Disrupted, icLog::E_WeaponShutdown, "SYSTEM OFFLINE: cannon"},
                          sCase{iiWeapon::FR_Damaged, icLog::E_WeaponDamaged, "WEAPON DAMAGED: cannon"},
                          sCase{iiWeapon::FR_OutOfAmmunition, icLog::E_WeaponEmpty, "WEAPON EMPTY: cannon"},
                          sCase{iiWeapon::FR_Docked, icLog::E_ControlOverrideDocked, "CONTROLS LOCKED WHILE DOCKED"}}) {
        const uint32_t before = log.HistoryCount();
        iiWeapon::LogFireResult(&gun, c.result);
        ASSERT_EQ(log.HistoryCount(), before + 1) << c.line;
        // The count taken before the call is the index of the new entry.
        EXPECT_EQ(log.HistoryEntry(before).event, c.event);
        EXPECT_STREQ(log.HistoryEntry(before).text.CString(), c.line);
    }

    // The text table is a singleton that outlives this test, so the fields are taken out again.
    for (const char* key : {"E_SystemShutdown", "E_WeaponDamaged", "E_WeaponEmpty", "E_ControlOverrideDocked"})
        text.RemoveField(key);
    // The ship must let go of the pilot before he is destroyed, or it would be left pointing at
    // him.
    shooter.DetachPilot();
    player.reset();
    icLog::Destroy();
}

TEST_F(GunTest, HeatHoveringAtTheThresholdTakesAWeaponOfflineOnceUntilTheShipHasCooled) {
    icLog::Create();
    auto player = std::make_unique<icPlayerPilot>();
    icShip& shooter = SpawnShip("ini:/ships/bare");
    shooter.AttachPilot(player.get());
    auto& gun = MountGun<icSlugThrower>(shooter);
    const icLog& log = *icLog::Instance();
    const float threshold = icShip::m_heat_damage_threshold;
    // One trigger pull after another at the given heat, as Simulate would make them: a shot at a heat below the
    // threshold fires, one above it fails. Answers whether the player was told.
    const auto told = [&](float heat) {
        shooter.ResetHeat();
        shooter.AddHeat(heat);
        const iiWeapon::eFireResult result = heat >= threshold ? iiWeapon::FR_OutOfAction : iiWeapon::FR_Fired;
        const uint32_t before = log.HistoryCount();
        iiWeapon::LogFireResult(&gun, result);
        // Records the outcome for the next call, which needs to know whether the previous attempt
        // had failed.
        gun.SetTriedAndFailedToFire(result != iiWeapon::FR_Fired);
        return log.HistoryCount() > before;
    };
    EXPECT_TRUE(told(threshold + 5));
    // The heat swings both ways about the threshold, and shots succeed in between, yet nothing is
    // told again. Even 20 below the threshold is not cool enough to count as a fresh start.
    for (const float heat : {threshold - 5, threshold + 5, threshold - 20, threshold, threshold - 5, threshold + 1})
        EXPECT_FALSE(told(heat)) << heat;
    // Another cause is still told while the ship is hot.
    iiWeapon::LogFireResult(&gun, iiWeapon::FR_Fired);
    gun.SetTriedAndFailedToFire(false);
    const uint32_t before = log.HistoryCount();
    iiWeapon::LogFireResult(&gun, iiWeapon::FR_Damaged);
    EXPECT_EQ(log.HistoryCount(), before + 1);
    gun.SetTriedAndFailedToFire(false);
    // Cooled clearly below, the next overheat is a new one.
    EXPECT_FALSE(told(0.8f * threshold));
    // The shot at 0.8 of the threshold logged nothing itself, but it ended the earlier
    // overheating, so this failure is told again.
    EXPECT_TRUE(told(threshold + 5));

    shooter.DetachPilot();
    player.reset();
    icLog::Destroy();
}

TEST_F(GunTest, ACannonWithoutPowerIsAlwaysReadyAndFillsByAShotASecond) {
    icShip& shooter = SpawnShip("ini:/ships/bare");
    auto& cannon = MountGun<icCannon>(shooter, "capacity = 10\nshot_energy_cost = 2\n");
    shooter.Simulate(0.1f);
    // A tenth of a second at a shot a second would give 0.2, but the charge is raised to the cost
    // of one shot.
    EXPECT_FLOAT_EQ(cannon.StoredEnergy(), 2);  // at least a shot's worth at once
    shooter.Simulate(1);
    // One more second adds one shot's worth: 2 + 2 = 4.
    EXPECT_FLOAT_EQ(cannon.StoredEnergy(), 4);
    bool show = false;
    unsigned int value = 0;
    cannon.GetHUDInfo(show, value);
    EXPECT_TRUE(show);
    // The display shows the charge in percent: 4 of 10 is 40.
    EXPECT_EQ(value, 40u);

    auto& empty = MountGun<icCannon>(shooter);
    empty.GetHUDInfo(show, value);
    EXPECT_EQ(value, 0u);  // no capacity: no division by it
}

TEST_F(GunTest, ACopiedCannonKeepsItsTuningAndStartsEmptyAndUnloaded) {
    icShip& shooter = SpawnShip("ini:/ships/bare");
    auto& cannon = MountGun<icCannon>(
        shooter, "capacity = 10\nshot_energy_cost = 2\nrefire_delay = 0.25\nvertical_fire_arc = 20\n");
    // Gives the original a charge and a running refire timer, so that the zeros expected of the
    // copy mean something.
    shooter.Simulate(1);
    ASSERT_GT(cannon.StoredEnergy(), 0);
    ASSERT_GT(cannon.RefireTimer(), 0);

    const std::unique_ptr<icCannon> copy = FClone(cannon);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->HorizontalArc(), cannon.HorizontalArc());
    EXPECT_FLOAT_EQ(copy->VerticalArc(), cannon.VerticalArc());
    // The two arcs must differ, or a copy that mixed them up would pass the checks above.
    EXPECT_NE(copy->HorizontalArc(), copy->VerticalArc());
    EXPECT_FLOAT_EQ(copy->MuzzleSpeed(), kBulletSpeed);
    EXPECT_FLOAT_EQ(copy->Range(), cannon.Range());
    EXPECT_FLOAT_EQ(copy->RefireDelay(), 0.25f);
    EXPECT_EQ(copy->Projectile(), cannon.Projectile());
    EXPECT_FLOAT_EQ(copy->Capacity(), 10);
    EXPECT_FLOAT_EQ(copy->ShotEnergyCost(), 2);
    EXPECT_FLOAT_EQ(copy->StoredEnergy(), 0);
    EXPECT_FLOAT_EQ(copy->RefireTimer(), 0);
}

}  // namespace
