/*
 * Follows magazines from template to impact: what they load, how a shot spends a round and
 * launches a rocket, how hits are scored, when a target is on the line, and how a launcher lends
 * its place. MountMagazine turns a few property lines into a mounted magazine. Firing then puts a
 * rocket into the fixture's world, Tick moves it, and the results are read from the ammo count,
 * the target's hit points and the shared scores. Launcher and magazine refer to each other, so the
 * last test also covers how those references are undone.
 */
#include "game/sims/ordnance/Missile.h"
#include "game/sims/ordnance/Rocket.h"
#include "game/sims/weapons/Magazine.h"
#include "tests/game/support/WeaponFixture.h"
#include "tests/support/FakeSession.h"
#include "tests/support/TraceCapture.h"

namespace {

class MagazineTest : public WeaponFixture {
protected:
    MagazineTest() {
        WriteFile("ordnance/rocket.ini",
                  "[Class]\nname = icRocket\n[Properties]\nspeed = 100\nlifetime = 10\ndamage = 100\n"
                  "acceleration = 200\n");
    }

    // The properties are appended straight after the [Properties] section, so they must be whole
    // "key = value" lines. The caller gets a reference, while the ship owns the magazine.
    icMagazine& MountMagazine(FiSim& ship, const std::string& properties) {
        // The counter gives each call its own file, magazine_0, then magazine_1, so one test can
        // mount magazines with different properties.
        const std::string name = "magazine_" + std::to_string(m_magazines++);
        WriteFile(name + ".ini", "[Class]\nname = icMagazine\n[Properties]\nhit_points = 100\n" + properties);
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString(("ini:/" + name).c_str()));
        auto* magazine = FCast<icMagazine>(subsim.get());
        EXPECT_NE(magazine, nullptr) << name;
        ship.AddSubsim(subsim.release());
        return *magazine;
    }

    // Returns the first rocket in world order, or null if there is none, which is enough while a
    // test has one in flight.
    icRocket* FindRocket() const {
        for (FiSim* sim : world->Sims())
            if (auto* rocket = FCast<icRocket>(sim))
                return rocket;
        return nullptr;
    }

    icShip& own = SpawnShip("ini:/ships/bare");

private:
    int m_magazines = 0;
};

TEST_F(MagazineTest, ARocketCoastsThenBurnsAlongItsNoseAndItsHitIsCountedAsAMissiles) {
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 400});
    auto& magazine = MountMagazine(own,
                                   "projectile_template = ini:/ordnance/rocket\nmax_ammo_count = 2\n"
                                   "ammo_count = 2\nlaunch_speed = 100\n");
    magazine.SetMode(iiWeapon::M_Player);
    magazine.Fire({0, 0, 1}, hulk.ID());
    EXPECT_EQ(magazine.AmmoCount(), 1u);
    icRocket* rocket = FindRocket();
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->Aggressor(), own.ID());
    EXPECT_EQ(rocket->TargetID(), hulk.ID());
    // The rocket may be deleted during a tick, so its ID is kept and looked up again instead of
    // trusting the old pointer.
    const uint32_t id = rocket->ID();
    Tick(6);
    rocket = FFind<icRocket>(id);
    ASSERT_NE(rocket, nullptr) << hulk.HitPoints();
    // Until ignition the rocket keeps the magazine's launch_speed of 100. Its acceleration shows
    // only after the two further ticks below.
    EXPECT_FALSE(rocket->IsIgnited());
    EXPECT_NEAR(rocket->Velocity().z, 100, 1e-3);
    Tick(2);
    EXPECT_TRUE(rocket->IsIgnited());
    EXPECT_GT(rocket->Velocity().z, 100);
    Tick(30);
    // The rocket is gone after its hit, so the damage and the score are what remain to check.
    EXPECT_EQ(FindRocket(), nullptr);
    EXPECT_LT(hulk.HitPoints(), 300);
    EXPECT_EQ(scores->OwnStatistics().missiles_hit, 1u);
}

TEST_F(MagazineTest, OnAServerRocketAndMissileHitsAreCountedButBulletHitsAreNot) {
    WriteFile("ordnance/missile.ini", "[Class]\nname = icMissile\n[Properties]\nhit_points = 1\ndamage = 10\n");
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 400});
    // The session is not used by name below; it has to stay alive while the hits are made.
    const FakeSession session(FakeSession::kServer);
    // The expected counts are running totals, because the scores are not reset between cases: the
    // rocket brings missiles_hit to 1 and the missile to 2, while the bullet leaves both counts at
    // 0.
    const struct {
        const char* request;
        uint64_t missiles_hit, shots_hit;
    } cases[] = {
        {"ini:/ordnance/bullet", 0, 0},
        {"ini:/ordnance/rocket", 1, 0},
        {"ini:/ordnance/missile", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        auto* hit = FCast<iiSim>(FiSim::Create(FcString(c.request)).release());
        ASSERT_NE(hit, nullptr);
        // The aggressor is set through whichever type the sim has, because the counts read below
        // are those of own's side.
        if (auto* projectile = FCast<iiProjectile>(hit))
            projectile->SetAggressor(own.ID());
        if (auto* missile = FCast<icMissile>(hit))
            missile->SetAggressor(own.ID());
        world->PlaceSim(hit, {0, 0, 370});
        // The collision is called directly instead of being flown, so no tick is needed and the
        // counts can be read straight afterwards.
        hit->OnCollision(hulk, {0, 0, 375}, {0, 0, 1});
        EXPECT_EQ(scores->OwnStatistics().missiles_hit, c.missiles_hit);
        EXPECT_EQ(scores->OwnStatistics().shots_hit, c.shots_hit);
    }
}

TEST_F(MagazineTest, AMagazineLoadsOnlyOrdnanceAndSpendsTheRoundOfAnyOtherKindWithoutLaunchingIt) {
    WriteFile("not_ordnance.ini", "[Class]\nname = icMagazine\n[Properties]\nprojectile_template = ini:/nothing\n");
    {
        // The refusal is a warning of its own line, which a quieter trace leaves out.
        TraceCapture warnings(kTraceWarning);
        EXPECT_EQ(FcSubsim::Create(FcString("ini:/not_ordnance")), nullptr);
        EXPECT_NE(warnings.Text().find("icMagazine: 'ini:/nothing' makes no sim\n"), std::string::npos)
            << warnings.Text();
    }
    {
        // The same load fails again, but at this trace level its message must not appear.
        TraceCapture progress(kTraceProgress);
        EXPECT_EQ(FcSubsim::Create(FcString("ini:/not_ordnance")), nullptr);
        EXPECT_EQ(progress.Text().find("icMagazine"), std::string::npos) << progress.Text();
    }

    auto& magazine = MountMagazine(own,
                                   "projectile_template = ini:/ordnance/rocket\nmax_ammo_count = 8\n"
                                   "ammo_count = 4\n");
    // The original holds 4 of 8 rounds, so a copy that took over the current count would show 4
    // here. The fraction checked below is 4 / 8 = 0.5.
    const std::unique_ptr<icMagazine> copy = FClone(magazine);
    EXPECT_EQ(copy->AmmoCount(), 8u);  // a copy starts full
    EXPECT_FLOAT_EQ(magazine.Ammo(), 0.5f);

    // A ship is a sim, so this template loads where 'ini:/nothing' did not. The mismatch shows
    // only on firing: the count drops from 3 to 2 and the world gains no sim.
    auto& hangar = MountMagazine(own, "projectile_template = ini:/ships/bare\nammo_count = 3\n");
    const size_t sims = Listed(world->Sims()).size();
    hangar.Fire({0, 0, 1}, 0);
    EXPECT_EQ(hangar.AmmoCount(), 2u);
    EXPECT_EQ(Listed(world->Sims()).size(), sims);
    EXPECT_FLOAT_EQ(hangar.Ammo(), 0);  // no maximum: no division by it
}

TEST_F(MagazineTest, ARocketMagazineFiresByItselfOnlyAtATargetOnItsLine) {
    auto& magazine = MountMagazine(own, "projectile_template = ini:/ordnance/rocket\nlaunch_speed = 100\n");
    struct sCase {
        FcDoubleVector position;
        bool solution;
    };
    // The hulk's radius is about 43; the tolerance adds 15.
    for (const sCase c : {sCase{{0, 0, 1000}, true}, sCase{{50, 0, 1000}, true}, sCase{{70, 0, 1000}, false},
                          sCase{{0, 0, -1000}, false}, sCase{{0, 0, 4000}, false}}) {
        icShip& target = SpawnShip("ini:/ships/hulk", c.position);
        FcVector direction;
        // The sideways limit is about 43 + 15 = 58, so an offset of 50 passes and 70 fails. The
        // last two cases are on the line, but one is behind the ship and the other too far ahead.
        EXPECT_EQ(magazine.ComputeFiringSolution(&target, direction), c.solution) << c.position;
        // The direction is straight ahead even when there is no solution: the magazine does not
        // turn its shot towards the target.
        EXPECT_EQ(direction, FcVector(0, 0, 1));
        // The destroyed hulk gets a tick to leave the world before the next case spawns another.
        target.Destroy();
        Tick();
    }
}

TEST_F(MagazineTest, ALauncherNeverFiresAndLendsItsPlaceToItsMagazines) {
    auto* launcher = new icMissileLauncher;
    launcher->SetPosition({3, 0, 1});
    launcher->SetFirePositionTranslation({0, 0, 2});
    own.AddSubsim(launcher);
    auto& magazine = MountMagazine(own, "projectile_template = ini:/ordnance/rocket\n");
    launcher->AddMagazine(&magazine);
    // Adding the same magazine twice must not list it twice.
    launcher->AddMagazine(&magazine);
    EXPECT_EQ(launcher->Magazines().size(), 1u);
    EXPECT_EQ(magazine.Launcher(), launcher);
    EXPECT_EQ(magazine.Position(), FcVector(3, 0, 1));
    EXPECT_EQ(magazine.FirePositionTranslation(), FcVector(0, 0, 2));
    // The launcher reports that it is reloading even with a magazine hung on it, so it never
    // counts as ready.
    EXPECT_EQ(launcher->IsReadyToFire(), iiWeapon::FR_Reloading);

    auto& stray = MountMagazine(own, "projectile_template = ini:/ordnance/rocket\n");
    // This sets only the magazine's side of the pair; the launcher's own list does not gain the
    // stray.
    stray.SetLauncher(launcher);
    launcher->RemoveMagazine(&stray);  // not listed, but still let go
    EXPECT_EQ(stray.Launcher(), nullptr);
    // Once let go, the magazine no longer reports the launcher's place and is back at its own, the
    // origin.
    EXPECT_EQ(stray.Position(), FcVector());

    // The launcher is taken off the ship before it is deleted, so the ship does not keep a pointer
    // to it.
    own.RemoveSubsim(launcher);
    delete launcher;
    // The magazine stays on the ship and outlives its launcher, so its pointer must be cleared or
    // it would dangle.
    EXPECT_EQ(magazine.Launcher(), nullptr);
}

}  // namespace
